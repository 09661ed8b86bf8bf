#pragma once

#include "platform/socket_layer.h"

// What the window tells the device operations and what they answer. Every
// field is a NUL-terminated text; a field of width w holds w - 1 characters.
constexpr int kShareHostSize = 64;
constexpr int kCredentialSize = 17;
constexpr int kDomainSize = 128;
constexpr int kSslSize = 8;

struct SelectionContext {
    char deviceAddress[kAddressTextSize];
    char shareHost[kShareHostSize];
    char newAddress[kAddressTextSize];
    char netmask[kAddressTextSize];
    char gateway[kAddressTextSize];
    char userName[kCredentialSize];
    char password[kCredentialSize];
    char domain[kDomainSize];
    char ssl[kSslSize];
};
