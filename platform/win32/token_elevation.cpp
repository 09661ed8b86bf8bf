#include "platform/win32/token_elevation.h"

int IsFullHalfOfSplitToken(HANDLE token)
{
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD length = 0;
    const BOOL read = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &length);
    return read && type == TokenElevationTypeFull ? 1 : 0;
}

bool RunsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
