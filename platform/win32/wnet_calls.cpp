#include "platform/win32/wnet_calls.h"

#include "platform/win32/wnet_network_drives.h"

namespace {

DWORD AddConnection2(NETRESOURCEW* resource, const wchar_t* password, const wchar_t* userName, DWORD flags)
{
    return WNetAddConnection2W(resource, password, userName, flags);
}

DWORD AddConnection3(HWND owner, NETRESOURCEW* resource, const wchar_t* password, const wchar_t* userName, DWORD flags)
{
    return WNetAddConnection3W(owner, resource, password, userName, flags);
}

DWORD CancelConnection2(const wchar_t* localName, DWORD flags, BOOL force)
{
    return WNetCancelConnection2W(localName, flags, force);
}

DWORD GetConnection(const wchar_t* localName, wchar_t* remoteName, DWORD* length)
{
    return WNetGetConnectionW(localName, remoteName, length);
}

DWORD GetUser(const wchar_t* name, wchar_t* userName, DWORD* length)
{
    return WNetGetUserW(name, userName, length);
}

DWORD GetLastNetError(DWORD* error, wchar_t* text, DWORD textSize, wchar_t* provider, DWORD providerSize)
{
    return WNetGetLastErrorW(error, text, textSize, provider, providerSize);
}

UINT DriveTypeOf(const wchar_t* rootPath)
{
    return GetDriveTypeW(rootPath);
}

DWORD LogicalDrives()
{
    return GetLogicalDrives();
}

} // namespace

const WNetCalls& SystemWNetCalls()
{
    static const WNetCalls calls = {AddConnection2, AddConnection3,  CancelConnection2, GetConnection,
                                    GetUser,        GetLastNetError, DriveTypeOf,       LogicalDrives};
    return calls;
}

WNetNetworkDrives& SystemWNetNetworkDrives()
{
    static WNetNetworkDrives drives(SystemWNetCalls());
    return drives;
}

NetworkDrives& SystemNetworkDrives()
{
    return SystemWNetNetworkDrives();
}
