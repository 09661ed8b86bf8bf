#pragma once

#include <windows.h>
#include <winnetwk.h>

// WNetAddConnection3W: WNetAddConnection2W with a window to own the dialogs
// the provider shows.
using AddConnectionWithOwner = DWORD (*)(HWND owner, NETRESOURCEW* resource, const wchar_t* password,
                                         const wchar_t* userName, DWORD flags);

// The Windows calls the network-drive service makes, as a table so that tests
// can answer with the error codes Windows documents.
struct WNetCalls {
    DWORD (*addConnection2)(NETRESOURCEW* resource, const wchar_t* password, const wchar_t* userName, DWORD flags);
    AddConnectionWithOwner addConnection3;
    DWORD (*cancelConnection2)(const wchar_t* localName, DWORD flags, BOOL force);
    DWORD (*getConnection)(const wchar_t* localName, wchar_t* remoteName, DWORD* length);
    DWORD (*getUser)(const wchar_t* name, wchar_t* userName, DWORD* length);
    // The provider's own text after ERROR_EXTENDED_ERROR.
    DWORD (*getLastError)(DWORD* error, wchar_t* text, DWORD textSize, wchar_t* provider, DWORD providerSize);
    UINT (*getDriveType)(const wchar_t* rootPath);
    DWORD (*getLogicalDrives)();
};

// The calls of the system's networking library.
const WNetCalls& SystemWNetCalls();
