#include "core/csv_reader.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>

using namespace orvanta;
using Records = std::vector<CSVRecord>;

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/tests/fixtures/csv/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string bom = "\xEF\xBB\xBF";
const std::string combiningAcute = "\xCC\x81"; // U+0301

} // namespace

TEST(CSVDecode, Utf8IsKeptAsItStands)
{
    EXPECT_EQ(CSV::decodeText(bom + "Caff\xC3\xA8;1"), bom + "Caff\xC3\xA8;1");
    EXPECT_EQ(CSV::decodeText(""), "");
}

TEST(CSVDecode, FallsBackToWindows1252)
{
    // 0xE8 is è, 0x80 the euro sign, 0x93/0x94 curly quotes: not UTF-8, all defined in the code page.
    EXPECT_EQ(CSV::decodeText("Caff\xE8;\x80 5;\x93x\x94"), "Caff\xC3\xA8;\xE2\x82\xAC 5;\xE2\x80\x9Cx\xE2\x80\x9D");
    // An encoded surrogate and an overlong form are no UTF-8 either.
    EXPECT_EQ(CSV::decodeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    EXPECT_EQ(CSV::decodeText("\xC0\xAF"), "\xC3\x80\xC2\xAF");
}

TEST(CSVDecode, RefusesBytesTheCodePageLeavesUndefined)
{
    for (const char* bytes : {"a\x81", "\x8D", "x\xFFy\x8F", "\x90", "\xE8\x9D"})
        EXPECT_EQ(CSV::decodeText(bytes), std::nullopt) << bytes;
}

TEST(CSVDetect, CountsCandidatesOfTheFirstRecordOnly)
{
    const std::pair<std::string, char32_t> cases[] = {
        {"a;b;c,d", U';'}, {"a;b,c", U';'}, // tie: ';' first
        {"a\tb,c", U'\t'}, // tie: tab before ','
        {"a,b,c;d", U','}, {"abc", U','}, {"", U','}, {"\"1,5\";\"2,5\";x", U';'}, // commas inside quotes do not count
        {"a;b\nc,d,e,f", U';'}, // later lines do not count
        {"\na;b;c", U','}, // a blank first line ends the walk at once
        {"\"x\ny,z,w\";a", U';'}, // a quoted line break does not end the first record
        {"a;" + combiningAcute + ",b", U','}, // a semicolon with a combining mark is no semicolon
        {"a\"b;c;d\",e", U','}, // a quote in the middle of a field flips too
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CSV::detectSeparator(text), expected) << text;
}

// The separator is given here; its detection has its own tests.
TEST(CSVParse, RecordsByTheQuotingRules)
{
    const std::pair<std::string, Records> cases[] = {
        {"a;;b", {{"a", "", "b"}}}, {"a;b;", {{"a", "b", ""}}}, {"\"x;y\";z", {{"x;y", "z"}}},
        {"\"say \"\"hi\"\"\";z", {{"say \"hi\"", "z"}}},
        {"\"\"\n\"\";\"\"\nx", {{"x"}}}, // empty quoted fields make blank records
        {"\"a\r\nb\"c;d\r\ne;f",
            {{"a\r\nbc", "d"}, {"e", "f"}}}, // CR LF kept inside quotes, text after the quote joins
        {" \"a;b\";c", {{" \"a", "b\"", "c"}}}, // not quoted: a space comes first
        {"ab\"cd;e", {{"ab\"cd", "e"}}}, // a quote inside an unquoted field is ordinary
        {"\"ab\"cd\"e;f", {{"abcd\"e", "f"}}}, // after the closing quote a quote is ordinary
        {"a;b\r\nc;d\ne;f\rg;h", {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}}, // mixed line breaks
        {"a;b\r\n", {{"a", "b"}}},
        {"a;b\v c;d\f e;f\xC2\x85g;h\xE2\x80\xA8i;j\xE2\x80\xA9k;l",
            {{"a", "b"}, {" c", "d"}, {" e", "f"}, {"g", "h"}, {"i", "j"}, {"k", "l"}}},
        {"\n \t\n;;;\n  ;x\n;\xC2\xA0;\n", {{"  ", "x"}}}, // blank lines, separators only, a no-break space
        {"a;\"b\"", {{"a", "b"}}}, // the text ends on the closing quote
        {"a;\"b\nc;d\ne", {{"a", "b\nc;d\ne"}}}, // an unclosed quote takes the rest
        {"a;\"", {{"a", ""}}}, {"\"", {}}, {"", {}},
        {"a;" + combiningAcute + "b", {{"a;" + combiningAcute + "b"}}}, // ;+mark is one character, not the separator
        {"\"" + combiningAcute + "a;b", {{"\"" + combiningAcute + "a", "b"}}}, // quote+mark does not open quoting
        {"\"a\"" + combiningAcute + "b\";c", {{"a\"" + combiningAcute + "b", "c"}}}, // nor close it
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CSV::parseRecords(text, U';'), expected) << text;
}

TEST(CSVParse, DetectionSeesQuotesDifferentlyFromTheParser)
{
    // Detection flips on every quote, so a quote inside the first field hides the separators after it.
    EXPECT_EQ(CSV::parseRecords("ab\"cd;e"), (Records {{"ab\"cd;e"}}));
    EXPECT_EQ(CSV::parseRecords("x;y\nab\"cd;e"), (Records {{"x", "y"}, {"ab\"cd", "e"}}));
}

TEST(CSVParse, OneLeadingByteOrderMarkIsDropped)
{
    EXPECT_EQ(CSV::parseRecords(bom + "a;b\nc;d"), CSV::parseRecords("a;b\nc;d"));
    EXPECT_EQ(CSV::parseRecords(bom + bom + "a;b"), (Records {{bom + "a", "b"}}));
    EXPECT_EQ(CSV::parseRecords("a;" + bom + "b"), (Records {{"a", bom + "b"}}));
    // The separator is detected after the mark is gone.
    EXPECT_EQ(CSV::parseRecords(bom + "\"x\";y"), (Records {{"x", "y"}}));
}

TEST(CSVParse, GivenSeparatorIsUsed)
{
    EXPECT_EQ(CSV::parseRecords("a,b;c", U';'), (Records {{"a,b", "c"}}));
    EXPECT_EQ(CSV::parseRecords("a\tb;c", U'\t'), (Records {{"a", "b;c"}}));
}

TEST(CSVParse, ItalianStatementIsTheSameInBothEncodings)
{
    const auto fromCp1252 = CSV::decodeText(fixture("italian_cp1252.csv"));
    const auto fromUtf8 = CSV::decodeText(fixture("italian_utf8_bom.csv"));
    ASSERT_TRUE(fromCp1252 && fromUtf8);
    const auto records = CSV::parseRecords(*fromCp1252);
    EXPECT_EQ(records, CSV::parseRecords(*fromUtf8));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_THAT(records[0], testing::ElementsAre("Data operazione", "Data valuta", "Descrizione", "Importo"));
    EXPECT_EQ(records[1][2], "Pagamento POS  Caff\xC3\xA8   Roma");
    EXPECT_EQ(records[2][2], "Bonifico; stipendio gennaio");
    EXPECT_EQ(records[3][3], "\xE2\x82\xAC -78,40");
}

TEST(CSVParse, LargeAndOddInputStaysBounded)
{
    // A thousand columns.
    std::string wide;
    for (int i = 0; i < 1000; ++i)
        wide.append(i ? ";" : "").append(std::to_string(i));
    const auto wideRecords = CSV::parseRecords(wide + "\n" + wide);
    ASSERT_EQ(wideRecords.size(), 2u);
    EXPECT_EQ(wideRecords[1].size(), 1000u);
    EXPECT_EQ(wideRecords[1][999], "999");

    // One field of 5 MB, quoted and holding line breaks, then an unclosed one.
    std::string big(5 * 1024 * 1024, 'x');
    big[100] = '\n';
    const auto bigRecords = CSV::parseRecords("a;\"" + big + "\";b\nc;\"" + big);
    ASSERT_EQ(bigRecords.size(), 2u);
    EXPECT_EQ(bigRecords[0][1].size(), big.size());
    EXPECT_EQ(bigRecords[1][1].size(), big.size());

    // Bytes that are no UTF-8 at all are ordinary characters of their fields.
    EXPECT_EQ(CSV::parseRecords("\xFF;\xC3\n\xE2\x82"), (Records {{"\xFF", "\xC3"}, {"\xE2\x82"}}));
}

TEST(CSVLine, QuotesOnlyWhatTheReaderWouldSplit)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"a", "b c", " d "}, "a;b c; d "},
        {{"x;y", "say \"hi\"", "two\nlines", "cr\r\nlf"}, "\"x;y\";\"say \"\"hi\"\"\";\"two\nlines\";\"cr\r\nlf\""},
        {{"1,5", "", "\xE2\x80\xA8"}, "1,5;;\"\xE2\x80\xA8\""},
        {{"a;" + combiningAcute}, "a;" + combiningAcute}, // not a separator, so no quotes
    };
    for (const auto& [fields, expected] : cases) {
        EXPECT_EQ(CSV::line(fields, U';'), expected);
        EXPECT_EQ(CSV::parseRecords(expected, U';'), (Records {fields})) << expected;
    }
    EXPECT_EQ(CSV::line({"1,5", "a"}, U','), "\"1,5\",a");
}
