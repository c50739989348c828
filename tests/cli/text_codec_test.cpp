// Code-page conversions and the display of undecodable bytes.
#include <gtest/gtest.h>

#include "text_codec.h"

namespace {

// One byte string and its UTF-8 form, which must convert into each other exactly in uCodepage.
struct Conversion {
    unsigned uCodepage;
    std::string strBytes;
    std::string strUtf8;
};

class CodepageRoundTripTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(CodepageRoundTripTest, ConvertsBothWaysExactly)
{
    const Conversion& c = GetParam();
    std::string strUtf8, strBytes;
    // ASSERT rather than EXPECT, because after a failed conversion the output is not worth
    // comparing.
    ASSERT_TRUE(ToUtf8(c.strBytes, c.uCodepage, &strUtf8));
    EXPECT_EQ(strUtf8, c.strUtf8);
    ASSERT_TRUE(FromUtf8(c.strUtf8, c.uCodepage, &strBytes));
    EXPECT_EQ(strBytes, c.strBytes);
}

// The cases cover the empty string, ASCII, double-byte 936 text, single-byte 1252 text, and 65001,
// where UTF-8 input passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Codepages, CodepageRoundTripTest,
                         ::testing::Values(Conversion{936, "", ""}, Conversion{936, "abc/123", "abc/123"},
                                           Conversion{936, "\xD6\xD0\xCE\xC4", "中文"},
                                           Conversion{936, "cam\xC9\xE3\xCF\xF1\xBB\xFA", "cam摄像机"},
                                           Conversion{1252, "caf\xE9", "café"}, Conversion{1252, "\x80", "€"},
                                           Conversion{65001, "中文", "中文"}),
                         [](const ::testing::TestParamInfo<Conversion>& info) {
                             // Names such as Cp936Case2. The index keeps them unique, since gtest
                             // requires distinct names and several cases share a code page.
                             return "Cp" + std::to_string(info.param.uCodepage) + "Case" + std::to_string(info.index);
                         });

TEST(TextCodecTest, RefusesBytesTheCodepageDoesNotDecode)
{
    std::string strOut;
    // A trailing lead byte with nothing after it is refused rather than dropped.
    EXPECT_FALSE(ToUtf8("\xD6", 936, &strOut)); // lead byte alone
    EXPECT_FALSE(ToUtf8("a\xFF"
                        "b",
                        936, &strOut));                       // never a GBK byte
    EXPECT_FALSE(ToUtf8("\xC3(", 65001, &strOut));            // broken UTF-8
    EXPECT_FALSE(ToUtf8("\xF4\x90\x80\x80", 65001, &strOut)); // beyond U+10FFFF
    EXPECT_FALSE(ToUtf8("\xED\xA0\x80", 65001, &strOut));     // a surrogate
    // Code page 1252 leaves these undefined (Windows would give C1 controls).
    for (const char* szByte : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) {
        // The same five values are refused in both directions. "\xC2" followed by a byte from 0x80
        // to 0xBF is the UTF-8 form of the code point with that byte's value.
        EXPECT_FALSE(ToUtf8(szByte, 1252, &strOut)) << szByte;
        EXPECT_FALSE(FromUtf8(std::string("\xC2") + szByte, 1252, &strOut)) << szByte;
    }
}

TEST(TextCodecTest, RefusesCharactersTheCodepageCannotHold)
{
    std::string strOut;
    // Characters outside the code page fail the conversion instead of being replaced.
    EXPECT_FALSE(FromUtf8("한국", 936, &strOut));
    EXPECT_FALSE(FromUtf8("中文", 1252, &strOut));
    // No best fit: an accented letter is not quietly made plain.
    EXPECT_FALSE(FromUtf8("\xC4\x81", 1252, &strOut)); // a with macron
    EXPECT_FALSE(FromUtf8("\xFF\xFE", 936, &strOut));  // not UTF-8 at all
}

TEST(TextCodecTest, KnowsCommonCodepagesAndRefusesNonsense)
{
    EXPECT_TRUE(IsCodepageSupported(936));
    EXPECT_TRUE(IsCodepageSupported(1252));
    // An unknown number is reported as unsupported.
    EXPECT_FALSE(IsCodepageSupported(4242));
}

// Bytes stored in code page 936 and the exact text DisplayText must produce for them.
struct Display {
    std::string strBytes;
    std::string strShown;
};

class DisplayTest : public ::testing::TestWithParam<Display> {};

TEST_P(DisplayTest, ShowsEveryByte)
{
    // DisplayText has no failure result: every input byte ends up visible, either decoded or
    // escaped.
    EXPECT_EQ(DisplayText(GetParam().strBytes, 936), GetParam().strShown);
}

// "a\xFF" "b" shows as a, the four characters \xFF, then b. After an escaped byte, decoding
// resumes at the next character. The literal backslash is doubled so that text which already reads
// "\xFF" cannot pass for an escape.
INSTANTIATE_TEST_SUITE_P(Bytes, DisplayTest,
                         ::testing::Values(Display{"plain", "plain"}, Display{"\xD6\xD0\xCE\xC4", "中文"},
                                           Display{"a\xFF"
                                                   "b",
                                                   "a\\xFFb"},                           // undecodable, kept
                                           Display{"\xD6\xD0\xFF\xCE\xC4", "中\\xFF文"}, // resynchronises
                                           Display{"x\xD6", "x\\xD6"},                   // cut-off lead byte
                                           Display{"tab\there", "tab\\x09here"},         // control character
                                           Display{"a\\xFF", "a\\\\xFF"}),               // a real backslash
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// Everything that could forge what a terminal shows, by class; the same on
// Linux and on Windows.
struct Forgery {
    // The test name, used both by the name generator and by PrintTo.
    const char* szCase;
    unsigned uCodepage;
    std::string strBytes;
    std::string strShown;
};

// gtest prints a parameter through this overload in failure messages. Only the case name is
// printed, so the raw bytes under test never reach the terminal running the tests.
void PrintTo(const Forgery& c, std::ostream* pOut)
{
    *pOut << c.szCase;
}

class ForgeryTest : public ::testing::TestWithParam<Forgery> {};

TEST_P(ForgeryTest, IsShownEscaped)
{
    // Each case is decoded in its own code page, since the same byte value can be a control in one
    // code page and a printable character in another.
    EXPECT_EQ(DisplayText(GetParam().strBytes, GetParam().uCodepage), GetParam().strShown);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ForgeryTest,
    ::testing::Values(
        Forgery{"C0Escape", 936, "a\x1B[2Jb", "a\\x1B[2Jb"}, Forgery{"C0CarriageReturn", 65001, "ok\rno", "ok\\x0Dno"},
        Forgery{"Del", 1252, "a\x7F", "a\\x7F"},
        Forgery{"C1CsiInUtf8", 65001,
                "a\xC2\x9B"
                "2J",
                "a\\x9B2J"},
        Forgery{"C1NextLineInUtf8", 65001,
                "a\xC2\x85"
                "b",
                "a\\x85b"},
        Forgery{"C1AllOfThem", 65001, "\xC2\x80\xC2\x9F", "\\x80\\x9F"},
        Forgery{"Cp1252Undefined", 1252, "\x81\x8D\x8F\x90\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},
        Forgery{"Cp1252Defined", 1252, "\x80\x9F\xA0", "\xE2\x82\xAC\xC5\xB8\xC2\xA0"}, // "€Ÿ" and a no-break space
        Forgery{"LeftToRightMark", 65001, "\xE2\x80\x8E", "\\u{200E}"},
        Forgery{"RightToLeftMark", 65001, "\xE2\x80\x8F", "\\u{200F}"},
        Forgery{"EmbeddingsAndOverrides", 65001, "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
                "\\u{202A}\\u{202B}\\u{202C}\\u{202D}\\u{202E}"},
        Forgery{"Isolates", 65001, "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
                "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
        Forgery{"OverrideHidesAnExtension", 65001, "cfg\xE2\x80\xAEnib.exe", "cfg\\u{202E}nib.exe"},
        Forgery{"Quote", 936, "evil\"  [no NUL]", "evil\\\"  [no NUL]"},
        Forgery{"Backslash", 936, "a\\x1B", "a\\\\x1B"},
        Forgery{"ChineseStaysAsItIs", 65001, "\xE4\xB8\xAD", "\xE4\xB8\xAD"}),
    [](const ::testing::TestParamInfo<Forgery>& info) { return std::string(info.param.szCase); });

// DisplayPath takes no code page: here bytes are read as UTF-8. Backslash separators and quotes
// stay as they are, while controls, directional characters and undecodable bytes are escaped as
// DisplayText escapes them.
TEST(DisplayPathTest, EscapesControlsButKeepsSeparatorsAndQuotes)
{
    EXPECT_EQ(DisplayPath("/media/\x1B[2Jcard/CFG_FTP.bin"), "/media/\\x1B[2Jcard/CFG_FTP.bin");
    EXPECT_EQ(DisplayPath("C:\\cards\\\"1\"\\CFG_FTP.bin"), "C:\\cards\\\"1\"\\CFG_FTP.bin");
    EXPECT_EQ(DisplayPath("/a\xE2\x80\xAE/b\xFF/\xE4\xB8\xAD"), "/a\\u{202E}/b\\xFF/\xE4\xB8\xAD");
}

TEST(Utf8Test, TellsWellFormedFromBroken)
{
    // An empty string counts as well formed.
    EXPECT_TRUE(IsValidUtf8(""));
    // Includes a four-byte sequence, the longest form UTF-8 allows.
    EXPECT_TRUE(IsValidUtf8("中文 ok \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));         // overlong "/"
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));         // cut short
    EXPECT_FALSE(IsValidUtf8("\xF5\x80\x80\x80")); // beyond U+10FFFF
}

} // namespace
