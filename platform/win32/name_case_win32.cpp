#include <windows.h>

#include <string>

#include "platform/name_case.h"
#include "platform/win32/wide_text.h"

namespace {

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    }
    return *a == *b;
}

} // namespace

// The ordinal comparison without case that Windows makes of file and share
// names.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    std::wstring wideA;
    std::wstring wideB;
    if (!Utf8ToWide(a, wideA) || !Utf8ToWide(b, wideB)) return SameIgnoringAsciiCase(a, b);
    return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}
