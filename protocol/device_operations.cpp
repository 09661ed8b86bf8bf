#include "protocol/device_operations.h"

#include <cstdio>
#include <cstring>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/datagrams.h"
#include "protocol/device_exchange.h"
#include "protocol/device_list.h"
#include "protocol/protocol_session.h"

namespace {

constexpr int kQuestionPollLimit = 20;
constexpr int kLoginPollLimit = 10;
constexpr int kOrderPollLimit = 100;

// A reply of exactly 28 bytes is accepted: it is an answer with empty text.
constexpr ExchangeRules kQuestion = {kQueryReply, true, ReplyAddressMatch::DeviceAddress, kQuestionPollLimit,
                                     kAnswerOffset};
// One byte more than a question needs, because the accept flag is byte 28 itself.
constexpr ExchangeRules kLogin = {kQueryReply, false, ReplyAddressMatch::DeviceAddress, kLoginPollLimit,
                                  kAnswerOffset + 1};
// The reply is matched against the new address, not the one the request was addressed to.
constexpr ExchangeRules kStaticOrder = {kSetReply, false, ReplyAddressMatch::NewAddress, kOrderPollLimit,
                                        kReplyHeaderLength};
// The address to come is not known beforehand, so any is accepted; the reply kind and the echoed
// client id alone identify the reply.
constexpr ExchangeRules kDhcpOrder = {kSetReply, false, ReplyAddressMatch::Any, kOrderPollLimit, kReplyHeaderLength};

// The builders here share the RequestBuilder signature so that RunExchange can call any of them;
// those that need nothing from the selection leave that parameter unnamed.
size_t BuildVolumesQuestion(uint8_t* request, const ClientId& clientId, const DeviceRecord& device,
                            const SelectionContext&)
{
    return BuildQueryRequest(request, clientId, IdentityOf(device), kSubCodeVolumes);
}

size_t BuildDomainQuestion(uint8_t* request, const ClientId& clientId, const DeviceRecord& device,
                           const SelectionContext&)
{
    return BuildQueryRequest(request, clientId, IdentityOf(device), kSubCodeDomain);
}

size_t BuildSslQuestion(uint8_t* request, const ClientId& clientId, const DeviceRecord& device, const SelectionContext&)
{
    return BuildQueryRequest(request, clientId, IdentityOf(device), kSubCodeSsl);
}

size_t BuildLogin(uint8_t* request, const ClientId& clientId, const DeviceRecord& device,
                  const SelectionContext& selection)
{
    return BuildLoginRequest(request, clientId, IdentityOf(device), selection.userName, selection.password);
}

size_t BuildStaticOrder(uint8_t* request, const ClientId& clientId, const DeviceRecord& device,
                        const SelectionContext& selection)
{
    return BuildStaticAddressRequest(request, clientId, IdentityOf(device), selection.newAddress, selection.netmask,
                                     selection.gateway);
}

size_t BuildDhcpOrder(uint8_t* request, const ClientId& clientId, const DeviceRecord& device, const SelectionContext&)
{
    return BuildDhcpClientRequest(request, clientId, IdentityOf(device));
}

// "name=answer" on the console. The answer comes from the network, so
// control characters are shown as '?' rather than reaching the terminal.
void TraceAnswer(ConsoleTrace& console, const char* name, const char* answer)
{
    char line[kDatagramCapacity + 64];
    const int prefix = std::snprintf(line, sizeof line, "%s=", name);
    size_t at = prefix > 0 ? static_cast<size_t>(prefix) : 0;
    // Stopping two short of the end leaves room for the newline and the NUL written after the
    // loop.
    for (const char* c = answer; *c != '\0' && at + 2 < sizeof line; ++c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; as unsigned they pass unchanged, so UTF-8 text survives.
        const auto byte = static_cast<unsigned char>(*c);
        line[at++] = byte < 0x20 || byte == 0x7F ? '?' : *c;
    }
    line[at++] = '\n';
    line[at] = '\0';
    console.Write(line);
}

int32_t AskText(ProtocolSession& session, RequestBuilder build, const char* traceName, char* field, size_t fieldSize)
{
    ReceiveBuffer reply{};
    // On failure the field is left as it was, so an earlier answer may still stand in it; callers
    // must go by the return value.
    if (RunExchange(session, kQuestion, build, reply) == 0) return 0;
    const char* answer = AnswerText(reply.bytes);
    TraceAnswer(*session.protocolServices.console, traceName, answer);
    CopyTextField(field, fieldSize, answer);
    return 1;
}

void MoveSelectedDevice(ProtocolSession& session, const char* newIpText, const uint8_t* newIpv4)
{
    SelectionContext& selectionContext = session.selectionContext;
    // The lookup needs the old deviceAddress, so that field is overwritten last.
    DeviceRecord* record = FindDeviceByAddress(session.deviceList, selectionContext.deviceAddress);
    if (record != nullptr) {
        CopyTextField(record->ipText, newIpText);
        std::memcpy(record->ipv4, newIpv4, sizeof record->ipv4);
    }
    CopyTextField(selectionContext.deviceAddress, newIpText);
}

} // namespace

int32_t QueryVolumes(ProtocolSession& session)
{
    // Emptied before the exchange, so a device that stays silent leaves no volumes of an earlier
    // answer behind.
    FreeVolumeList(session.volumeList);
    ReceiveBuffer reply{};
    if (RunExchange(session, kQuestion, BuildVolumesQuestion, reply) == 0) return 0;
    AddVolumesFromAnswer(session.volumeList, AnswerText(reply.bytes));
    return 1;
}

int32_t QueryDomain(ProtocolSession& session)
{
    SelectionContext& selectionContext = session.selectionContext;
    return AskText(session, BuildDomainQuestion, "domain", selectionContext.domain, sizeof selectionContext.domain);
}

int32_t QuerySsl(ProtocolSession& session)
{
    SelectionContext& selectionContext = session.selectionContext;
    return AskText(session, BuildSslQuestion, "ssl", selectionContext.ssl, sizeof selectionContext.ssl);
}

int32_t DeviceAnswers(ProtocolSession& session, const char* ipText)
{
    SelectionContext& selectionContext = session.selectionContext;
    char selected[sizeof selectionContext.deviceAddress];
    CopyTextField(selected, selectionContext.deviceAddress);
    CopyTextField(selectionContext.deviceAddress, ipText);
    ReceiveBuffer reply{};
    const int answered = RunExchange(session, kQuestion, BuildSslQuestion, reply);
    CopyTextField(selectionContext.deviceAddress, selected);
    return answered;
}

int32_t AskAdminLogin(ProtocolSession& session, int8_t* acceptFlag)
{
    *acceptFlag = 0;
    ReceiveBuffer reply{};
    // Once this succeeds the reply holds at least 29 bytes, so the flag at byte 28 was really
    // received.
    if (RunExchange(session, kLogin, BuildLogin, reply) == 0) return 0;
    *acceptFlag = static_cast<int8_t>(reply.bytes[kAnswerOffset]);
    return 1;
}

int32_t VerifyAdminPassword(ProtocolSession& session)
{
    int8_t acceptFlag = 0;
    // The result can be dropped because the flag is 0 when no answer came. The flag is returned as
    // the device sent it, so compare it with zero, not with 1.
    AskAdminLogin(session, &acceptFlag);
    return acceptFlag;
}

int32_t SetStaticAddress(ProtocolSession& session)
{
    const SelectionContext& selectionContext = session.selectionContext;
    ReceiveBuffer reply{};
    if (RunExchange(session, kStaticOrder, BuildStaticOrder, reply) == 0) return 0;
    // Looked up by the old address, which is still the selected one until MoveSelectedDevice runs.
    DeviceRecord* record = FindDeviceByAddress(session.deviceList, selectionContext.deviceAddress);
    if (record != nullptr) {
        CopyTextField(record->netmaskText, selectionContext.netmask);
        CopyTextField(record->gatewayText, selectionContext.gateway);
    }
    uint8_t newIpv4[4];
    // The exchange succeeds only if the reply's dotted address equals newAddress, so the text is
    // known to be an address by now, and the record's ipText and ipv4 will agree.
    AddressBytes(InetAddr(selectionContext.newAddress), newIpv4);
    MoveSelectedDevice(session, selectionContext.newAddress, newIpv4);
    return 1;
}

int32_t EnableDhcpClient(ProtocolSession& session)
{
    ReceiveBuffer reply{};
    if (RunExchange(session, kDhcpOrder, BuildDhcpOrder, reply) == 0) return 0;
    char leased[kAddressTextSize];
    ReplyAddressText(reply.bytes, leased);
    // Text and bytes both come from reply bytes 17 to 20, so they agree. The pointer leads into
    // the local reply, which outlives the call.
    MoveSelectedDevice(session, leased, reply.bytes + kReplyAddressOffset);
    return 1;
}

int64_t QuestionMilliseconds()
{
    // Counts 21 polls and the emptying of the socket.
    return NominalLength(kQuestion);
}

int64_t LoginMilliseconds()
{
    return NominalLength(kLogin);
}

int64_t OrderMilliseconds()
{
    // Stands for both orders, whose rules share the poll limit and skip the emptying. If either
    // changes in one of them, this single figure no longer fits both.
    return NominalLength(kStaticOrder);
}
