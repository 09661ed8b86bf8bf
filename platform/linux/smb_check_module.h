#pragma once

// The border between the program and the SMB check module, which is opened
// only when a share is connected, so that no other run loads libsmbclient.
// Plain C types only: the module may be built apart from the program.

extern "C" {

struct LumoraSmbCheckRequest {
    const char* uri; // smb://host/share, escaped
    const char* domain;
    const char* user; // empty for a guest
    const char* password;
};

// 1 when the credentials reach the share. 0 otherwise, with *error the errno
// of the refusal, or 0 when the SMB client could not be started.
using LumoraSmbCheckFunction = int (*)(const LumoraSmbCheckRequest* request, int* error);

} // extern "C"

// The entry point's name carries the border's version: a module of another
// version is refused by name rather than called with the wrong layout.
constexpr const char* kSmbCheckEntryPoint = "lumora_smb_check_v1";
constexpr const char* kSmbCheckModuleName = "lumora-smb-check.so";
