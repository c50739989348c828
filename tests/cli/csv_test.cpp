// Reading the devices CSV: the byte-order mark, CRLF, quoting, extra and
// missing columns, GBK and UTF-16, records that span lines, and records that
// cannot be a row; the record splitter and the encoding detection below it.
#include <gtest/gtest.h>

#include <sstream>

#include "csv_encoding.h"
#include "csv_records.h"
#include "device_csv.h"

namespace {

using namespace std::string_literals;

// Tests the CSV reading layers through their public calls. ReadAll drives DeviceCsvReader over an
// in-memory stream, reading the header first and then rows until CSV_END, and keeps rows and
// problems apart so a test can check both. SplitterTest feeds CsvSplitter one byte at a time and
// gathers each record it completes. EncodingTest runs ChooseCsvEncoding on a stream and checks the
// encoding chosen or the line refused, and that the stream is left at its start. kHeader ends in a
// line feed so rows can be appended to it directly.
const std::string kHeader = "name,type,server,port,user,password,dir\n";

struct Read {
    std::vector<DeviceRow> aRows;
    std::vector<CsvProblem> aProblems;
    bool bHeader;
};

// The encoding is passed in, so these tests skip detection; by default the bytes are read as
// UTF-8.
Read ReadAll(const std::string& strCsv, CsvTextEncoding eText = CSV_TEXT_UTF8)
{
    std::istringstream in(strCsv);
    DeviceCsvReader reader(in, eText);
    Read r;
    CsvProblem sProblem;
    r.bHeader = reader.ReadHeader(&sProblem);
    if (!r.bHeader) {
        r.aProblems.push_back(sProblem);
        return r;
    }
    DeviceRow sRow;
    // Each ReadRow call yields a row, a problem or CSV_END. Any result other than CSV_ROW before
    // the end counts as one problem and the loop keeps reading, so one bad record costs exactly
    // one entry.
    for (CsvRead e; (e = reader.ReadRow(&sRow, &sProblem)) != CSV_END;) {
        if (e == CSV_ROW)
            r.aRows.push_back(sRow);
        else
            r.aProblems.push_back(sProblem);
    }
    return r;
}

TEST(CsvTest, ReadsPlainRowsWithTheirLineNumbers)
{
    Read r = ReadAll(kHeader + "cam1,ftp,10.0.0.1,21,u1,p1,/a\n\ncam2,sftp,10.0.0.2,22,u2,p2,\n");
    ASSERT_TRUE(r.aProblems.empty());
    ASSERT_EQ(r.aRows.size(), 2u);
    EXPECT_EQ(r.aRows[0].uLine, 2u);
    EXPECT_EQ(r.aRows[0].strName, "cam1");
    EXPECT_EQ(r.aRows[0].strDir, "/a");
    EXPECT_EQ(r.aRows[1].uLine, 4u); // the empty line counts
    EXPECT_EQ(r.aRows[1].strPort, "22");
    EXPECT_EQ(r.aRows[1].strDir, "");
}

TEST(CsvTest, TakesAByteOrderMarkAndCrlf)
{
    // The three leading bytes are the UTF-8 byte order mark; if they stayed on the first header
    // cell, that cell would no longer read name.
    Read r = ReadAll("\xEF\xBB\xBFname,type,server,port,user,password,dir\r\ncam1,ftp,s,21,u,p,/d\r\n");
    // gtest evaluates the streamed message only when the assertion fails, which here means
    // aProblems is not empty, so indexing element 0 stays in range.
    ASSERT_TRUE(r.aProblems.empty()) << r.aProblems[0].strMessage;
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strName, "cam1");
    EXPECT_EQ(r.aRows[0].strDir, "/d"); // no '\r' left on the last field
}

TEST(CsvTest, ReadsTheLastLineWithoutALineEnd)
{
    // No line feed follows the last record, so it must come from the reader's end-of-input path.
    Read r = ReadAll(kHeader + "cam1,ftp,s,21,u,p,/d");
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strDir, "/d");
}

TEST(CsvTest, UnquotesFieldsWithCommasQuotesAndSpaces)
{
    Read r = ReadAll(kHeader + "\"cam, north\",ftp,s,21,\"u\"\"x\",\" pass, word \",\"/a,b\"\n");
    ASSERT_TRUE(r.aProblems.empty()) << r.aProblems[0].strMessage;
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strName, "cam, north");
    EXPECT_EQ(r.aRows[0].strUser, "u\"x");
    EXPECT_EQ(r.aRows[0].strPassword, " pass, word ");
    EXPECT_EQ(r.aRows[0].strDir, "/a,b");
}

TEST(CsvTest, IgnoresExtraColumnsAndTakesAnyColumnOrder)
{
    // site and notes are not device columns and are ignored; columns are found by their header
    // name, not by position.
    Read r = ReadAll("site,dir,password,user,port,server,type,name,notes\n"
                     "north,/d,p,u,21,s,ftp,cam1,\"roof, left\"\n");
    ASSERT_TRUE(r.aProblems.empty()) << r.aProblems[0].strMessage;
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strName, "cam1");
    EXPECT_EQ(r.aRows[0].strServer, "s");
    EXPECT_EQ(r.aRows[0].strDir, "/d");
}

TEST(CsvTest, AHeaderWithoutAColumnNamesIt)
{
    Read r = ReadAll("name,type,server,user,password,dir\ncam1,ftp,s,u,p,/d\n");
    EXPECT_FALSE(r.bHeader);
    ASSERT_EQ(r.aProblems.size(), 1u);
    EXPECT_EQ(r.aProblems[0].uLine, 1u);
    EXPECT_EQ(r.aProblems[0].strColumn, "port");
}

TEST(CsvTest, AnEmptyFileHasNoHeader)
{
    EXPECT_FALSE(ReadAll("").bHeader);
    EXPECT_FALSE(ReadAll("name,name,type,server,port,user,password,dir\n").bHeader); // named twice
}

TEST(CsvTest, ReportsBadLinesAndReadsOn)
{
    // The trailing s makes the last piece a std::string literal, so the NUL byte inside stays part
    // of the text; a plain literal would end at it.
    Read r = ReadAll(kHeader
                     + "cam1,ftp,s,21\n"              // line 2: too few
                       "cam2,ftp,s,21,u,p,/d,extra\n" // line 3: too many
                       "cam3,ftp,\"s\"x,21,u,p,/d\n"  // line 4: text after a closing quote
                       "cam4,ftp,s,21,u,p,/d\n"
                       "cam5,ftp,s,21,u,\xFFp,/d\n"   // line 6: not UTF-8
                     + "cam6,ftp,s,21,u,p\0q,/d\n"s); // line 7: NUL byte
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strName, "cam4");
    ASSERT_EQ(r.aProblems.size(), 5u);
    EXPECT_EQ(r.aProblems[0].uLine, 2u);
    EXPECT_EQ(r.aProblems[0].strColumn, "user");
    EXPECT_EQ(r.aProblems[1].uLine, 3u);
    EXPECT_EQ(r.aProblems[2].uLine, 4u);
    EXPECT_EQ(r.aProblems[3].uLine, 6u);
    EXPECT_EQ(r.aProblems[3].strColumn, "password");
    EXPECT_EQ(r.aProblems[4].uLine, 7u);
}

TEST(CsvTest, AnOverlongLineIsOneBadRow)
{
    Read r = ReadAll(kHeader + "cam1,ftp,s,21,u," + std::string(CSV_MAX_RECORD, 'p') + ",/d\ncam2,ftp,s,21,u,p,/d\n");
    ASSERT_EQ(r.aProblems.size(), 1u);
    EXPECT_EQ(r.aProblems[0].uLine, 2u);
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strName, "cam2");
}

TEST(CsvTest, ConvertsGbkToUtf8)
{
    // "摄像机" and "中文" in GBK.
    Read r = ReadAll(kHeader + "\xC9\xE3\xCF\xF1\xBB\xFA,ftp,s,21,\xD6\xD0\xCE\xC4,p,/d\n", CSV_TEXT_GBK);
    ASSERT_TRUE(r.aProblems.empty()) << r.aProblems[0].strMessage;
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strName, "摄像机");
    EXPECT_EQ(r.aRows[0].strUser, "中文");

    // Keeps only the first byte of the user value above, so the field ends inside a two-byte
    // character and the problem names user.
    Read rBad = ReadAll(kHeader + "cam,ftp,s,21,\xD6,p,/d\n", CSV_TEXT_GBK);
    ASSERT_EQ(rBad.aProblems.size(), 1u);
    EXPECT_EQ(rBad.aProblems[0].strColumn, "user");
}

// The splitter alone: records as RFC 4180 has them, with the line each
// field starts on.
struct Split {
    const char* szCase;
    std::string strText;
    char chSeparator;
    std::vector<std::vector<std::string>> aaFields;
    // One entry per record: the line the record starts on, where CRLF, a lone CR and LF each end
    // one line, inside quotes too.
    std::vector<uint64_t> auFirstLines;
};

void PrintTo(const Split& c, std::ostream* pOut)
{
    *pOut << c.szCase;
}

class SplitterTest : public ::testing::TestWithParam<Split> {};

TEST_P(SplitterTest, GivesTheRecordsAndTheirLines)
{
    const Split& c = GetParam();
    CsvSplitter splitter(c.chSeparator);
    std::vector<std::vector<std::string>> aaFields;
    std::vector<uint64_t> auFirstLines;
    auto take = [&] {
        const CsvRecord& r = splitter.Record();
        EXPECT_EQ(r.eState, CSV_RECORD_OK);
        std::vector<std::string> astr;
        for (size_t i = 0; i < r.uFields; ++i)
            astr.push_back(r.aFields[i].strText);
        aaFields.push_back(astr);
        auFirstLines.push_back(r.uFirstLine);
    };
    // Feed returns true when a byte completes a record; Finish then hands over a last record that
    // had no line end after it.
    for (char ch : c.strText)
        if (splitter.Feed(static_cast<unsigned char>(ch)))
            take();
    if (splitter.Finish())
        take();
    EXPECT_EQ(aaFields, c.aaFields);
    EXPECT_EQ(auFirstLines, c.auFirstLines);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SplitterTest,
    ::testing::Values(
        Split{"Plain", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
        Split{"LineEndsOfEveryKind", "a\r\nb\rc\nd", ',', {{"a"}, {"b"}, {"c"}, {"d"}}, {1, 2, 3, 4}},
        Split{"QuotedLf", "\"a\nb\",c\nd\n", ',', {{"a\nb", "c"}, {"d"}}, {1, 3}},
        Split{"QuotedCrlf", "\"a\r\nb\"\r\nd\r\n", ',', {{"a\r\nb"}, {"d"}}, {1, 3}},
        Split{"QuotedLoneCr", "\"a\rb\"\rd", ',', {{"a\rb"}, {"d"}}, {1, 3}},
        Split{"QuotesAndBreaksMixed", "\"ha \n\"\"ha\"\" \nha\",x\n", ',', {{"ha \n\"ha\" \nha", "x"}}, {1}},
        Split{"EmptyQuoted", "\"\",\"\"\n", ',', {{"", ""}}, {1}},
        Split{"SeparatorInQuotes", "\"a;b\";c\n", ';', {{"a;b", "c"}}, {1}},
        Split{"Tabs", "a\tb,c\n", '\t', {{"a", "b,c"}}, {1}},
        Split{"QuoteInsideUnquotedField", "5\" tall,x\n", ',', {{"5\" tall", "x"}}, {1}},
        Split{"BlankLines", "\n\na\n", ',', {{""}, {""}, {"a"}}, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<Split>& info) { return std::string(info.param.szCase); });

TEST(SplitterTest, AnUnclosedQuoteHoldsNoMoreThanOneRecordsWorth)
{
    CsvSplitter splitter;
    std::string strText = "a,b\nc,\"d\n";
    for (char ch : strText)
        splitter.Feed(static_cast<unsigned char>(ch));
    // Four megabytes more, all inside the quote.
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        ASSERT_FALSE(splitter.Feed(i % 64 == 63 ? '\n' : 'x'));
    ASSERT_TRUE(splitter.Finish());
    const CsvRecord& r = splitter.Record();
    EXPECT_EQ(r.eState, CSV_RECORD_UNCLOSED_QUOTE);
    EXPECT_EQ(r.uProblemLine, 2u); // where the quote opened
    EXPECT_EQ(r.uFirstLine, 2u);
    size_t uHeld = 0;
    for (size_t i = 0; i < r.uFields; ++i)
        uHeld += r.aFields[i].strText.capacity();
    EXPECT_LE(uHeld, 2u * CSV_MAX_RECORD);
}

TEST(CsvTest, ReadsUtf16AndRefusesItsBrokenUnits)
{
    // "name,...\n中,ftp,...\n" with a lone high surrogate in the password.
    std::u16string ws = u"\uFEFFname,type,server,port,user,password,dir\n"
                        u"\u4E2D,ftp,s,21,u,p,/d\n"
                        u"cam2,ftp,s,21,u,p\xD800x,/d\n";
    std::string strLe, strBe;
    for (char16_t wc : ws) {
        // Each code unit is split into its low and high byte in both orders. The U+FEFF mark goes
        // in too, so the reader must skip it in either byte order.
        strLe += static_cast<char>(wc & 0xFF), strLe += static_cast<char>(wc >> 8);
        strBe += static_cast<char>(wc >> 8), strBe += static_cast<char>(wc & 0xFF);
    }
    for (auto [strBytes, eText] : {std::make_pair(strLe, CSV_TEXT_UTF16LE), std::make_pair(strBe, CSV_TEXT_UTF16BE)}) {
        Read r = ReadAll(strBytes, eText);
        ASSERT_EQ(r.aRows.size(), 1u);
        EXPECT_EQ(r.aRows[0].strName, "中");
        ASSERT_EQ(r.aProblems.size(), 1u);
        EXPECT_EQ(r.aProblems[0].uLine, 3u);
        EXPECT_EQ(r.aProblems[0].strColumn, "password");
        EXPECT_EQ(r.aProblems[0].strMessage, "the field is not valid UTF-16 text");
    }
}

TEST(CsvTest, NamesTheLinesOfARecordThatSpansThem)
{
    Read r = ReadAll("name,notes,type,server,port,user,password,dir\n"
                     "cam1,\"two\nlines\",ftp,s,21,u,\"pass\nword\",/d\n");
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].uLine, 2u);
    EXPECT_EQ(r.aRows[0].auFieldLine[COLUMN_PASSWORD], 3u);
    EXPECT_TRUE(r.aRows[0].abLineBreak[COLUMN_PASSWORD]);
    EXPECT_FALSE(r.aRows[0].abLineBreak[COLUMN_USER]);
    EXPECT_EQ(r.aRows[0].strPassword, "pass\nword");
}

TEST(CsvTest, ChoosesTheSeparatorThatFindsTheColumns)
{
    // Commas inside the names do not fool it: semicolons find all seven.
    Read r = ReadAll("name;type;server;port;user;password;dir;a,b,c,d,e,f,g,h\ncam1;ftp;s;21;u;p,q;/d;x\n");
    ASSERT_TRUE(r.aProblems.empty()) << r.aProblems[0].strMessage;
    ASSERT_EQ(r.aRows.size(), 1u);
    EXPECT_EQ(r.aRows[0].strPassword, "p,q");
}

// What the encoding detection makes of a file's bytes.
struct Detection {
    const char* szCase;
    std::string strBytes;
    CsvEncoding eAsked;
    bool bTaken;
    CsvTextEncoding eText; // when taken
    uint64_t uLine;        // when refused: the line named
};

void PrintTo(const Detection& c, std::ostream* pOut)
{
    *pOut << c.szCase;
}

class EncodingTest : public ::testing::TestWithParam<Detection> {};

TEST_P(EncodingTest, ChoosesOrRefuses)
{
    const Detection& c = GetParam();
    std::istringstream in(c.strBytes);
    in.get(); // the detection rewinds to the start whatever was read before
    CsvTextEncoding eText = CSV_TEXT_UTF8;
    CsvEncodingProblem sProblem;
    ASSERT_EQ(ChooseCsvEncoding(in, c.eAsked, &eText, &sProblem), c.bTaken) << sProblem.strMessage;
    if (c.bTaken)
        EXPECT_EQ(eText, c.eText);
    else
        EXPECT_EQ(sProblem.uLine, c.uLine);
    EXPECT_EQ(in.tellg(), 0);
}

const std::string kGbkText = "a,b\n\xD6\xD0\xCE\xC4,x\n";        // 中文 in GBK
const std::string kUtf8Text = "a,b\n\xE4\xB8\xAD\xE6\x96\x87\n"; // 中文 in UTF-8

INSTANTIATE_TEST_SUITE_P(
    Files, EncodingTest,
    ::testing::Values(Detection{"Empty", "", CSV_AUTO, true, CSV_TEXT_UTF8, 0},
                      Detection{"Ascii", "a,b\n", CSV_AUTO, true, CSV_TEXT_UTF8, 0},
                      Detection{"Utf8", kUtf8Text, CSV_AUTO, true, CSV_TEXT_UTF8, 0},
                      Detection{"Utf8Mark", "\xEF\xBB\xBF" + kGbkText, CSV_AUTO, true, CSV_TEXT_UTF8, 0},
                      Detection{"Gbk", kGbkText, CSV_AUTO, true, CSV_TEXT_GBK, 0},
                      Detection{"Utf16LeMark",
                                std::string("\xFF\xFE"
                                            "a\0",
                                            4),
                                CSV_AUTO, true, CSV_TEXT_UTF16LE, 0},
                      Detection{"Utf16BeMark", std::string("\xFE\xFF\0a", 4), CSV_AUTO, true, CSV_TEXT_UTF16BE, 0},
                      Detection{"Utf16LeNoMark", std::string("a\0,\0", 4), CSV_AUTO, true, CSV_TEXT_UTF16LE, 0},
                      Detection{"Utf8CutAtTheEnd", "a,b\n\xE4\xB8", CSV_AUTO, true, CSV_TEXT_GBK, 0},
                      Detection{"Utf8StraddlesABlock", std::string(64 * 1024 - 1, 'a') + "\xE4\xB8\xAD", CSV_AUTO, true,
                                CSV_TEXT_UTF8, 0},
                      Detection{"ForcedGbkOnAscii", "a,b\n", CSV_GBK, true, CSV_TEXT_GBK, 0},
                      Detection{"ForcedGbkOnUtf8", kUtf8Text, CSV_GBK, false, CSV_TEXT_GBK, 2},
                      Detection{"ForcedUtf8OnGbk", "x\r\n\r\n" + kGbkText, CSV_UTF8, false, CSV_TEXT_UTF8, 4},
                      Detection{"ForcedUtf16OnUtf8", kUtf8Text, CSV_UTF16, false, CSV_TEXT_UTF8, 0},
                      Detection{"ForcedUtf16OnGbk", kGbkText, CSV_UTF16, false, CSV_TEXT_UTF8, 0}),
    [](const ::testing::TestParamInfo<Detection>& info) { return std::string(info.param.szCase); });

TEST(EncodingTest, TakesTheNamesInAnyCase)
{
    CsvEncoding e = CSV_AUTO;
    for (auto [szName, eExpected] :
         {std::make_pair("auto", CSV_AUTO), std::make_pair("UTF-8", CSV_UTF8), std::make_pair("utf8", CSV_UTF8),
          std::make_pair("Gbk", CSV_GBK), std::make_pair("GBK", CSV_GBK), std::make_pair("Utf-16", CSV_UTF16)}) {
        EXPECT_TRUE(ParseCsvEncoding(szName, &e)) << szName;
        EXPECT_EQ(e, eExpected) << szName;
    }
    EXPECT_FALSE(ParseCsvEncoding("latin1", &e));
}

} // namespace
