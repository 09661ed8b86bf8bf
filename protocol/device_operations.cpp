#include "protocol/device_operations.h"

#include <cstdio>
#include <cstring>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/datagrams.h"
#include "protocol/device_exchange.h"
#include "protocol/device_list.h"
#include "protocol/protocol_services.h"
#include "protocol/selection_context.h"
#include "protocol/volume_list.h"

namespace {

constexpr int kQuestionPollLimit = 20;
constexpr int kLoginPollLimit = 10;
constexpr int kOrderPollLimit = 100;

constexpr ExchangeRules kQuestion = {kQueryReply, true, ReplyAddressMatch::DeviceAddress,
                                     kQuestionPollLimit, kAnswerOffset};
constexpr ExchangeRules kLogin = {kQueryReply, false, ReplyAddressMatch::DeviceAddress,
                                  kLoginPollLimit, kAnswerOffset + 1};
constexpr ExchangeRules kStaticOrder = {kSetReply, false, ReplyAddressMatch::NewAddress,
                                        kOrderPollLimit, kReplyHeaderLength};
constexpr ExchangeRules kDhcpOrder = {kSetReply, false, ReplyAddressMatch::Any, kOrderPollLimit,
                                      kReplyHeaderLength};

size_t BuildVolumesQuestion(uint8_t* request, const DeviceRecord& device)
{
    return BuildQueryRequest(request, IdentityOf(device), kSubCodeVolumes);
}

size_t BuildDomainQuestion(uint8_t* request, const DeviceRecord& device)
{
    return BuildQueryRequest(request, IdentityOf(device), kSubCodeDomain);
}

size_t BuildSslQuestion(uint8_t* request, const DeviceRecord& device)
{
    return BuildQueryRequest(request, IdentityOf(device), kSubCodeSsl);
}

size_t BuildLogin(uint8_t* request, const DeviceRecord& device)
{
    return BuildLoginRequest(request, IdentityOf(device), selectionContext.userName,
                             selectionContext.password);
}

size_t BuildStaticOrder(uint8_t* request, const DeviceRecord& device)
{
    return BuildStaticAddressRequest(request, IdentityOf(device), selectionContext.newAddress,
                                     selectionContext.netmask, selectionContext.gateway);
}

size_t BuildDhcpOrder(uint8_t* request, const DeviceRecord& device)
{
    return BuildDhcpClientRequest(request, IdentityOf(device));
}

// "name=answer" on the console. The answer comes from the network, so
// control characters are shown as '?' rather than reaching the terminal.
void TraceAnswer(const char* name, const char* answer)
{
    char line[kDatagramCapacity + 64];
    const int prefix = std::snprintf(line, sizeof line, "%s=", name);
    size_t at = prefix > 0 ? static_cast<size_t>(prefix) : 0;
    for (const char* c = answer; *c != '\0' && at + 2 < sizeof line; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        line[at++] = byte < 0x20 || byte == 0x7F ? '?' : *c;
    }
    line[at++] = '\n';
    line[at] = '\0';
    protocolServices.console->Write(line);
}

int32_t AskText(RequestBuilder build, const char* traceName, char* field, size_t fieldSize)
{
    ReceiveBuffer reply;
    if (RunExchange(kQuestion, build, reply) == 0) return 0;
    const char* answer = AnswerText(reply.bytes);
    TraceAnswer(traceName, answer);
    CopyTextField(field, fieldSize, answer);
    return 1;
}

void MoveSelectedDevice(const char* newIpText, const uint8_t* newIpv4)
{
    DeviceRecord* record = FindDeviceByAddress(selectionContext.deviceAddress);
    if (record != nullptr) {
        CopyTextField(record->ipText, newIpText);
        std::memcpy(record->ipv4, newIpv4, sizeof record->ipv4);
    }
    CopyTextField(selectionContext.deviceAddress, newIpText);
}

} // namespace

int32_t QueryVolumes()
{
    FreeVolumeList();
    ReceiveBuffer reply;
    if (RunExchange(kQuestion, BuildVolumesQuestion, reply) == 0) return 0;
    AddVolumesFromAnswer(AnswerText(reply.bytes));
    return 1;
}

int32_t QueryDomain()
{
    return AskText(BuildDomainQuestion, "domain", selectionContext.domain,
                   sizeof selectionContext.domain);
}

int32_t QuerySsl()
{
    return AskText(BuildSslQuestion, "ssl", selectionContext.ssl, sizeof selectionContext.ssl);
}

int32_t VerifyAdminPassword()
{
    ReceiveBuffer reply;
    if (RunExchange(kLogin, BuildLogin, reply) == 0) return 0;
    return static_cast<int8_t>(reply.bytes[kAnswerOffset]);
}

int32_t SetStaticAddress()
{
    ReceiveBuffer reply;
    if (RunExchange(kStaticOrder, BuildStaticOrder, reply) == 0) return 0;
    DeviceRecord* record = FindDeviceByAddress(selectionContext.deviceAddress);
    if (record != nullptr) {
        CopyTextField(record->netmaskText, selectionContext.netmask);
        CopyTextField(record->gatewayText, selectionContext.gateway);
    }
    uint8_t newIpv4[4];
    AddressBytes(InetAddr(selectionContext.newAddress), newIpv4);
    MoveSelectedDevice(selectionContext.newAddress, newIpv4);
    return 1;
}

int32_t EnableDhcpClient()
{
    ReceiveBuffer reply;
    if (RunExchange(kDhcpOrder, BuildDhcpOrder, reply) == 0) return 0;
    char leased[kAddressTextSize];
    ReplyAddressText(reply.bytes, leased);
    MoveSelectedDevice(leased, reply.bytes + kReplyAddressOffset);
    return 1;
}

int64_t QuestionMilliseconds()
{
    return NominalLength(kQuestion);
}

int64_t LoginMilliseconds()
{
    return NominalLength(kLogin);
}

int64_t OrderMilliseconds()
{
    return NominalLength(kStaticOrder);
}
