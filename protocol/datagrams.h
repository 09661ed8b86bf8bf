#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/endpoints.h"

// Datagram kinds, requests and replies.
enum DatagramKind : uint8_t {
    kDiscoveryRequest = 1,
    kDiscoveryReplyBasic = 2,
    kQueryRequest = 3,
    kQueryReply = 4,
    kSetRequest = 5,
    kSetReply = 6,
    kDiscoveryReplyClassed = 7,
    kDiscoveryReplyModel = 8,
};

// Which question or order an addressed request carries.
enum SubCode : uint8_t {
    kSubCodeStaticAddress = 1,
    kSubCodeDhcpClient = 2,
    kSubCodeVolumes = 3,
    kSubCodeLogin = 4,
    kSubCodeDomain = 18,
    kSubCodeSsl = 19,
};

// How a request names its device: hardware address, then IPv4 address in
// network order, as they stand in bytes 11 to 20 of the request.
constexpr int kHwAddressSize = 6;
struct DeviceIdentity {
    uint8_t hwAddress[kHwAddressSize];
    uint8_t ipv4[4];
};

constexpr size_t kRequestCapacity = 4096;
constexpr size_t kTextFieldWidth = 16;

// Builders write into a zeroed buffer of kRequestCapacity bytes, with the
// requester's client id, and return the number of bytes to send.
size_t BuildDiscoveryRequest(uint8_t* buffer, const ClientId& clientId);
size_t BuildQueryRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity, uint8_t subCode);
size_t BuildLoginRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity,
                         const char* userName, const char* password);
size_t BuildStaticAddressRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity,
                                 const char* newAddress, const char* netmask, const char* gateway);
size_t BuildDhcpClientRequest(uint8_t* buffer, const ClientId& clientId, const DeviceIdentity& identity);

// Reply layout shared by every kind.
constexpr size_t kReplyHwAddressOffset = 11;
constexpr size_t kReplyAddressOffset = 17;
constexpr size_t kReplyHeaderLength = 21;
constexpr size_t kAnswerOffset = 28;

// A reply passes when bytes 1 to 6 echo the six random bytes of the client id.
bool PassesReplyCheck(const ClientId& clientId, const uint8_t* reply, size_t length);

// The dotted text of reply bytes 17 to 20.
void ReplyAddressText(const uint8_t* reply, char (&text)[kAddressTextSize]);

// A discovery reply of kind 2, 7 or 8, read with the layout of its kind.
// Texts are cut to their fields; the name to what was received and 255 bytes.
constexpr size_t kDeviceNameSize = 256;
struct DiscoveryReplyFields {
    char name[kDeviceNameSize];
    char netmaskText[kTextFieldWidth];
    char gatewayText[kTextFieldWidth];
    char dhcpFlag;
    uint8_t classCode;
    uint8_t subclassCode;
    bool hasClassCodes;
    DeviceIdentity identity;
};

// Returns false for a datagram that is no discovery reply or is too short to
// hold the fields of its kind.
bool ReadDiscoveryReply(const uint8_t* reply, size_t length, DiscoveryReplyFields& fields);

// The answer of a query reply: bytes from 28 up to the first zero byte or the
// end of the datagram. Needs length >= 28.
const char* AnswerText(const uint8_t* reply);
