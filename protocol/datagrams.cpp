/*
 * Lays out requests byte by byte and reads fields back out of replies. The builders write the
 * common start, then what their kind adds, and return the byte count to send; bytes they skip keep
 * the zeros of the caller's buffer, and the layouts count on that. On the way back, the kind byte
 * picks a layout, the received length is checked against it, and only then are fields read. No
 * state is kept between calls.
 */
#include "protocol/datagrams.h"

#include <cstring>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"

namespace {

constexpr size_t kHeaderLength = 11;
constexpr size_t kSubCodeOffset = 21;
// A query holds its payload length in bytes 24 to 27 and its payload from 28. A set request uses
// the same area for the netmask (24 to 39) and gateway (40 to 55), so its length moves to 56 and
// its payload to 60.
constexpr size_t kQueryPayloadLengthOffset = 24;
constexpr size_t kQueryLength = 28;
constexpr size_t kNetmaskOffset = 24;
constexpr size_t kGatewayOffset = 40;
constexpr size_t kSetPayloadLengthOffset = 56;
constexpr size_t kSetPayloadOffset = 60;
constexpr uint8_t kLoginSeparator[2] = {0x55, 0xAA};

// Lowest byte first on any host: 300 (0x12C) is written as 2C 01 00 00.
void PutUint32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUint32(const uint8_t* at)
{
    // The casts come before the shifts because a uint8_t would be promoted to signed int, where a
    // top byte of 0x80 or more does not fit after a shift by 24.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

size_t PutHeader(uint8_t* buffer, const ClientId& clientId, uint8_t kind)
{
    buffer[0] = kind;
    std::memcpy(buffer + 1, clientId.bytes, kClientIdSize);
    return kHeaderLength;
}

void PutAddressedHeader(uint8_t* buffer, const ClientId& clientId, uint8_t kind, const DeviceIdentity& identity,
                        uint8_t subCode)
{
    PutHeader(buffer, clientId, kind);
    std::memcpy(buffer + kReplyHwAddressOffset, identity.hwAddress, kHwAddressSize);
    std::memcpy(buffer + kReplyAddressOffset, identity.ipv4, 4);
    buffer[kSubCodeOffset] = subCode;
}

// Appends `text` without its NUL, keeping `reserve` bytes of the buffer free
// behind it. The callers' texts are short fields; the bound is the buffer's.
size_t PutCountedText(uint8_t* buffer, size_t at, const char* text, size_t reserve = 0)
{
    size_t length = std::strlen(text);
    // With 2 bytes reserved at offset 28, a text is cut to 4096 - 2 - 28 = 4066 bytes, which
    // leaves exactly the last two bytes of the buffer for the separator.
    if (at + length + reserve > kRequestCapacity) length = kRequestCapacity - reserve - at;
    std::memcpy(buffer + at, text, length); // NOLINT(bugprone-not-null-terminated-result): counted, no NUL
    return at + length;
}

void PutTextField(uint8_t* buffer, size_t at, const char* text)
{
    // A field of 16 holds 15 characters and the NUL, just enough for 255.255.255.255.
    CopyTextField(reinterpret_cast<char*>(buffer + at), kTextFieldWidth, text);
}

// Where the length and the name of each discovery reply kind stand, and the
// bytes a reply must hold for them to be read.
struct DiscoveryLayout {
    size_t nameLengthOffset;
    bool hasClassCodes;
};

bool LayoutOf(uint8_t kind, DiscoveryLayout& layout)
{
    switch (kind) {
    case kDiscoveryReplyBasic: layout = {56, false}; return true;
    case kDiscoveryReplyClassed: layout = {68, true}; return true;
    case kDiscoveryReplyModel: layout = {100, true}; return true;
    default: return false;
    }
}

} // namespace

size_t BuildDiscoveryRequest(uint8_t* buffer, const ClientId& clientId)
{
    return PutHeader(buffer, clientId, kDiscoveryRequest);
}

size_t BuildQueryRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity, uint8_t subCode)
{
    PutAddressedHeader(buffer, clientId, kQueryRequest, identity, subCode);
    PutUint32(buffer + kQueryPayloadLengthOffset, 0);
    return kQueryLength;
}

size_t BuildLoginRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity,
                         const char* userName, const char* password)
{
    PutAddressedHeader(buffer, clientId, kQueryRequest, identity, kSubCodeLogin);
    // For "admin" and "pw" the name fills bytes 28 to 32, the separator 33 and 34, the password 35
    // and 36; end is 37 and the payload length 9, separator included.
    size_t end = PutCountedText(buffer, kQueryLength, userName, sizeof kLoginSeparator);
    buffer[end++] = kLoginSeparator[0];
    buffer[end++] = kLoginSeparator[1];
    end = PutCountedText(buffer, end, password);
    PutUint32(buffer + kQueryPayloadLengthOffset, static_cast<uint32_t>(end - kQueryLength));
    return end;
}

size_t BuildStaticAddressRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity,
                                 const char* newAddress, const char* netmask, const char* gateway)
{
    PutAddressedHeader(buffer, clientId, kSetRequest, identity, kSubCodeStaticAddress);
    PutTextField(buffer, kNetmaskOffset, netmask);
    PutTextField(buffer, kGatewayOffset, gateway);
    const size_t end = PutCountedText(buffer, kSetPayloadOffset, newAddress);
    PutUint32(buffer + kSetPayloadLengthOffset, static_cast<uint32_t>(end - kSetPayloadOffset));
    return end;
}

size_t BuildDhcpClientRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity)
{
    PutAddressedHeader(buffer, clientId, kSetRequest, identity, kSubCodeDhcpClient);
    // Netmask, gateway and payload length stay zero from the caller's buffer, but the full 60
    // bytes are still sent.
    return kSetPayloadOffset;
}

bool PassesReplyCheck(const ClientId& clientId, const uint8_t* reply, size_t length)
{
    // The length test must come first, so that the comparison stays within the bytes received.
    return length >= 1 + kClientIdCheckedBytes && std::memcmp(reply + 1, clientId.bytes, kClientIdCheckedBytes) == 0;
}

void ReplyAddressText(const uint8_t* reply, char (&text)[kAddressTextSize])
{
    FormatAddressText(reply + kReplyAddressOffset, text);
}

bool ReadDiscoveryReply(const uint8_t* reply, size_t length, DiscoveryReplyFields& fields)
{
    DiscoveryLayout layout{};
    if (length == 0 || !LayoutOf(reply[0], layout)) return false;
    const size_t nameOffset = layout.nameLengthOffset + 4;
    // The smallest accepted lengths are 60, 72 and 104 bytes for the three kinds. Each covers all
    // the fixed fields read below, and keeps length - nameOffset from wrapping.
    if (length < nameOffset) return false;

    // A basic reply has no class codes, so both stay zero and hasClassCodes tells that apart from
    // a real zero.
    std::memset(&fields, 0, sizeof fields);
    fields.dhcpFlag = static_cast<char>(reply[kSubCodeOffset]);
    // The text may fill all 16 bytes without a NUL, hence a copy by count; the field then keeps
    // the first 15.
    CopyBytesAsText(fields.netmaskText, sizeof fields.netmaskText,
                    reinterpret_cast<const char*>(reply + kNetmaskOffset), kTextFieldWidth);
    CopyBytesAsText(fields.gatewayText, sizeof fields.gatewayText,
                    reinterpret_cast<const char*>(reply + kGatewayOffset), kTextFieldWidth);
    fields.hasClassCodes = layout.hasClassCodes;
    if (layout.hasClassCodes) {
        fields.classCode = reply[56];
        fields.subclassCode = reply[57];
    }
    std::memcpy(fields.identity.hwAddress, reply + kReplyHwAddressOffset, kHwAddressSize);
    std::memcpy(fields.identity.ipv4, reply + kReplyAddressOffset, 4);

    // The name is counted, not terminated: take what was received of it, and
    // no more than its field holds without splitting a character.
    size_t nameLength = GetUint32(reply + layout.nameLengthOffset);
    // The sender's count is not taken on its word: in a basic reply of 100 bytes, a claimed 5000
    // becomes 40.
    if (nameLength > length - nameOffset) nameLength = length - nameOffset;
    const auto* name = reinterpret_cast<const char*>(reply + nameOffset);
    nameLength = Utf8PrefixLength(name, nameLength, sizeof fields.name - 1);
    std::memcpy(fields.name, name, nameLength);
    fields.name[nameLength] = '\0';
    return true;
}

const char* AnswerText(const uint8_t* reply)
{
    return reinterpret_cast<const char*>(reply + kAnswerOffset);
}
