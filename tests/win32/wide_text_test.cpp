#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace {

// Texts to show: UTF-8 that is not is shown as nothing, while a lone
// surrogate (a cut name, say) is shown with the replacement character.
TEST(WideTextTest, BadUtf8IsNothingAndALoneSurrogateTheReplacementCharacter)
{
    EXPECT_EQ(WideText("Fotos \xc3\x9c"
                       "bersicht"),
              L"Fotos \u00dcbersicht");
    EXPECT_EQ(WideText("Fotos \xc3"), L"");
    EXPECT_EQ(Utf8Text(L"\U0001F4C1 ok"), "\xF0\x9F\x93\x81 ok");
    EXPECT_EQ(Utf8Text(std::wstring(L"a") + wchar_t(0xD83D) + L"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8Text(std::wstring(1, wchar_t(0xDC01))), "\xEF\xBF\xBD");
}

} // namespace
