// Which CSV names may become a device folder.
#include <gtest/gtest.h>

#include "folder_name.h"

namespace {

class UnsafeNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(UnsafeNameTest, IsRefused)
{
    EXPECT_NE(FolderNameProblem(GetParam()), "") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values("", ".", "..", "a/b", "/abs", "a\\b", "..\\up", "c:", "a<b", "a>b", "a\"b",
                                           "a|b", "a?b", "a*b", std::string("a\0b", 3), "tab\tname", "bell\x07",
                                           "del\x7F", "CON", "con", "Prn", "AUX", "NUL", "nul.txt", "COM1", "com9",
                                           "LPT1", "lpt9.log", "CON .x", "trailing.", "trailing ", "COM\u00b9",
                                           "com\u00b2", "COM\u00b3.txt", "LPT\u00b9", "lpt\u00b2", "LPT\u00b3.log",
                                           "\xFF\xFE", std::string(256, 'n')),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return "Name" + std::to_string(info.index);
                         });

class SafeNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SafeNameTest, IsAccepted)
{
    EXPECT_EQ(FolderNameProblem(GetParam()), "") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Names, SafeNameTest,
                         ::testing::Values("cam01", "Cam 01", "cam-01_a", "...x", ".hidden", "a.b.c", "COM0", "COM10",
                                           "LPT", "CONSOLE", "NULL", "摄像机1", "COM\u2074", "LPT\u2070",
                                           std::string(255, 'n')),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return "Name" + std::to_string(info.index);
                         });

struct FoldCase {
    const char* szA;
    const char* szB;
    bool bSameFolder;
};

class FoldedNameTest : public ::testing::TestWithParam<FoldCase> {};

// Windows compares names ignoring the case of every letter it knows a case
// for; two rows that Windows would put in one folder must fold alike, on
// every platform, and names that differ otherwise must not.
TEST_P(FoldedNameTest, FoldsAsWindowsComparesNames)
{
    const FoldCase& c = GetParam();
    EXPECT_EQ(FoldedName(c.szA) == FoldedName(c.szB), c.bSameFolder) << c.szA << " / " << c.szB;
}

INSTANTIATE_TEST_SUITE_P(Names, FoldedNameTest,
                         ::testing::Values(FoldCase{"Cam01", "cAM01", true}, FoldCase{"cam01", "cam02", false},
                                           FoldCase{"\u03a3\u76f8\u673a", "\u03c3\u76f8\u673a", true}, // Σ相机, σ相机
                                           FoldCase{"\u0416", "\u0436", true},                         // Ж, ж
                                           FoldCase{"\u00c9cole", "\u00e9cole", true},                 // École, école
                                           FoldCase{"\uff21", "\uff41", true}, // fullwidth Ａ, ａ
                                           FoldCase{"\u00e9", "e", false},     // no accent folding
                                           FoldCase{"\u76f8\u673a", "\u76f8\u673a2", false},
                                           FoldCase{"\U0001F600", "\U0001F600", true}), // beyond the plane: as is
                         [](const ::testing::TestParamInfo<FoldCase>& info) {
                             return "Pair" + std::to_string(info.index);
                         });

} // namespace
