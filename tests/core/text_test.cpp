/*
 * Runs the UTF-8 text helpers over tables of literal inputs: trimming, case and accent folding,
 * substring search, ordering, grapheme counting and repair of bad bytes. SCOPED_TRACE puts the
 * row's text into the failure message. Where a helper has a second, ICU-based route, the same
 * input goes through both and the answers must match, so a shortcut cannot drift from the general
 * rule. The tests share no state and can run in any order.
 */
#include "core/text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <vector>

using namespace orvanta;

namespace {

// The three results differ in how much they remove: trimmed takes white space, line breaks
// included, off both ends, spacesAndTabs stops at a line break, and withoutWhiteSpace also clears
// the middle. For "\t\n \t" the second leaves "\n": the tab before it and the space and tab after
// it go, the line break stays.
struct TrimCase {
    std::string input;
    std::string trimmed;
    std::string spacesAndTabs;
    std::string withoutWhiteSpace;
};

TEST(Text, TrimsTable)
{
    const std::vector<TrimCase> cases = {
        {"", "", "", ""},
        {"Casa", "Casa", "Casa", "Casa"},
        {"  Conto  corrente \t", "Conto  corrente", "Conto  corrente", "Contocorrente"},
        {"\n\r\n Spesa\n", "Spesa", "\n\r\n Spesa\n", "Spesa"},
        {"\t\n \t", "", "\n", ""},
        // No-break, narrow no-break, ideographic spaces; line and paragraph separators; next line.
        {"\u00A01\u202F234,50\u3000", "1\u202F234,50", "1\u202F234,50", "1234,50"},
        {"\u2028Nota\u2029\u0085", "Nota", "\u2028Nota\u2029\u0085", "Nota"},
        // Zero-width space is not white space.
        {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},
        {" 1 234 € ", "1 234 €", "1 234 €", "1234€"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::trimmed(c.input), c.trimmed);
        EXPECT_EQ(text::trimmedSpacesAndTabs(c.input), c.spacesAndTabs);
        EXPECT_EQ(text::withoutWhiteSpace(c.input), c.withoutWhiteSpace);
    }
}

TEST(Text, TrimsLeaveInvalidBytesInPlace)
{
    // Bytes that are not UTF-8 do not count as white space and are not replaced here, even when a
    // sequence is cut short. Folding, by contrast, turns them into U+FFFD.
    EXPECT_EQ(text::trimmed("  \xFF x \xC3  "), "\xFF x \xC3");
    EXPECT_EQ(text::trimmedSpacesAndTabs("\t\xE2\x82"), "\xE2\x82");
    // The expected literal is split because a hex escape takes in as many hex digits as follow it:
    // in one piece, \xFF and the b would be read as a single escape.
    EXPECT_EQ(text::withoutWhiteSpace("a \xFF b"),
        "a\xFF"
        "b");
}

TEST(Text, FoldsCaseAndDiacriticsWithoutLocale)
{
    // Folding can change the length of a text: ß becomes two letters, the ligature ﬁ becomes f and
    // i, and a combining accent disappears. Offsets into folded text therefore need not point to
    // the same place in the input.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"È", "e"},
        {"Città", "citta"},
        {"e\u0301", "e"}, // decomposed accent
        {"Straße", "strasse"},
        {"İstanbul", "istanbul"}, // the dot that folding adds is a mark too
        {"ÅNGSTRÖM", "angstrom"},
        {"Łódź", "łodz"}, // Ł has no decomposition: only its case folds
        {"ΣΟΦΊΑ", "σοφια"},
        {"Москва́", "москва"},
        {"日本語", "日本語"},
        {"ﬁle", "file"},
        {"MiXeD 123", "mixed 123"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(text::folded(input), expected);
        EXPECT_EQ(text::foldedUnicode(input), expected);
    }
    EXPECT_EQ(text::folded("caf\xFF"), "caf\uFFFD");
}

struct ContainsCase {
    std::string haystack;
    std::string needle;
    bool contains;
};

TEST(Text, ContainsFoldedFastPathAnswersLikeTheGeneralPath)
{
    // An empty needle is found even in an empty haystack. "Caffè al bar" contains "CAFFE" and
    // "Caffe al bar" contains "caffè": accents are dropped on both sides, so it does not matter
    // which one carries them.
    const std::vector<ContainsCase> cases = {
        {"Spesa al supermercato", "SUPER", true},
        {"Spesa al supermercato", "mercati", false},
        {"abc", "", true},
        {"", "", true},
        {"", "a", false},
        {"ab", "abc", false},
        {"aaab", "aab", true},
        {"a[b", "A{B", false}, // only A–Z fold, not the other bytes 0x20 apart
        {"@home", "`HOME", false},
        {"Rata 12/2026", "12/20", true},
        {"Caffè al bar", "CAFFE", true},
        {"Caffe al bar", "caffè", true},
        {"Cafe\u0301", "café", true},
        {"Straße", "STRASSE", true},
        {"Müller GmbH", "muller", true},
        {"Ελληνικά", "ΕΛΛ", true},
        {"Москва", "МОСКВ", true},
        {"日本語のメモ", "メモ", true},
        {"日本語のメモ", "メモ帳", false},
        {"Pagamento €", "€", true},
        {"naïve", "NAIVE", true},
        {"façade", "fac", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.haystack + " / " + c.needle);
        EXPECT_EQ(text::containsFolded(c.haystack, c.needle), c.contains);
        EXPECT_EQ(text::containsFoldedUnicode(c.haystack, c.needle), c.contains);
        // containsPrefolded is handed both sides already folded and must answer like the calls
        // that fold for themselves.
        EXPECT_EQ(text::containsPrefolded(text::folded(c.haystack), text::folded(c.needle)), c.contains);
    }
}

TEST(Text, ContainsFoldedFastPathMatchesGeneralPathOnEveryAsciiPair)
{
    // Every pair of printable ASCII characters: the byte path and the ICU path must agree.
    for (char a = 0x20; a < 0x7F; ++a) {
        for (char b = 0x20; b < 0x7F; ++b) {
            // The needle may also match a neighbour: with a = '1' and b = 'X' the answer is true
            // because of the x in front. What counts is that both routes agree, so no expected
            // value is written down.
            const std::string haystack {'x', a, 'y'};
            const std::string needle {b};
            ASSERT_EQ(text::containsFolded(haystack, needle), text::containsFoldedUnicode(haystack, needle))
                << haystack << " / " << needle;
            ASSERT_EQ(text::equalsFolded(std::string {a}, needle),
                text::foldedUnicode(std::string {a}) == text::foldedUnicode(needle))
                << a << " / " << b;
        }
    }
}

std::string utf8Of(UChar32 c)
{
    std::string out;
    // toUTF8String appends to its argument, so out has to start empty.
    icu::UnicodeString(c).toUTF8String(out);
    return out;
}

TEST(Text, TableFoldingAnswersLikeTheGeneralPath)
{
    // Texts of Latin, Greek, Cyrillic, Hebrew and Arabic letters and marks, folded through the table,
    // must equal the ICU fold of the whole text.
    std::mt19937 random(20260314);
    std::uniform_int_distribution<UChar32> anyBelow(0x20, 0x7FF);
    std::uniform_int_distribution<int> length(1, 8);
    // The range above holds 2016 code points, so a given one would rarely be drawn; about a
    // quarter of the pieces come from this list instead. ẞ (U+1E9E) lies above that range and gets
    // in through this list alone.
    const std::vector<std::string> tricky = {"Σ", "ς", "ͅ", "ΐ", "İ", "ŉ", "ǰ", "\u0344", "\u0301", "ß", "ẞ"};
    for (int n = 0; n < 3000; ++n) {
        std::string s;
        const int count = length(random);
        for (int i = 0; i < count; ++i) {
            if (random() % 4 == 0) {
                s += tricky[random() % tricky.size()];
                continue;
            }
            const UChar32 c = anyBelow(random);
            if (!U_IS_SURROGATE(c))
                s += utf8Of(c);
        }
        ASSERT_EQ(text::folded(s), text::foldedUnicode(s)) << s;
    }
}

TEST(Text, NoCodePointBelowCombiningMarksJoinsAGraphemeCluster)
{
    // graphemeCount counts code points below U+0300 directly; that holds only while none of them
    // extends, prepends or joins.
    for (UChar32 c = 0; c < 0x300; ++c) {
        // CR and LF are allowed although CR LF forms one cluster, so counting by code points still
        // has to treat that pair on its own, as the "a\r\nb" row of the GraphemeClusters test
        // demands.
        const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
        ASSERT_TRUE(kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF) << c;
    }
}

TEST(Text, EqualsFolded)
{
    EXPECT_TRUE(text::equalsFolded("Casa", "CASA"));
    EXPECT_TRUE(text::equalsFolded("Città", "citta"));
    EXPECT_TRUE(text::equalsFolded("e\u0301te\u0301", "ÉTÉ"));
    EXPECT_TRUE(text::equalsFolded("Straße", "STRASSE"));
    EXPECT_TRUE(text::equalsFolded("", ""));
    EXPECT_FALSE(text::equalsFolded("casa", "case"));
    // Nothing is trimmed before comparing: one trailing space makes the texts differ.
    EXPECT_FALSE(text::equalsFolded("casa", "casa "));
    EXPECT_FALSE(text::equalsFolded("Łodz", "Lodz"));
}

TEST(Text, CompareNamesByScalarsAfterNormalisation)
{
    struct Case {
        std::string a;
        std::string b;
        int expected;
    };
    // The row "é" against "f" shows that composed forms are compared: é is U+00E9, above f at
    // U+0066, whereas a decomposed é would start with e, U+0065, and sort below it.
    const std::vector<Case> cases = {
        {"a", "b", -1},
        {"b", "a", 1},
        {"casa", "casa", 0},
        {"Zeta", "alfa", -1}, // scalars, not a locale's collation
        {"é", "e\u0301", 0}, // canonical equivalents are equal
        {"é", "f", 1},
        {"zebra", "ábaco", -1},
        {"", "a", -1},
        {"ab", "a", 1},
        // Supplementary planes sort above the BMP (a UTF-16 code unit compare gets this wrong).
        {"\uFF5E", "\U00010000", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        // The result must be exactly -1, 0 or 1, not merely have the right sign. namesLess is
        // false for equal names, as a sort predicate has to be.
        EXPECT_EQ(text::compareNames(c.a, c.b), c.expected);
        EXPECT_EQ(text::namesLess(c.a, c.b), c.expected < 0);
    }
}

TEST(Text, GraphemeClusters)
{
    // CR LF counts once but LF CR twice, because the pair joins in that order alone. A flag is two
    // regional indicators, and the family is several emoji held together by zero-width joiners.
    // The stray byte \xFF counts as one cluster, so with a and b it makes 3.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"ciao", 4},
        {"a\r\nb", 3},
        {"\r\n\r\n", 2},
        {"\n\r", 2},
        {"e\u0301", 1},
        {"Caffè", 5},
        {"Città\r\nÈ", 7},
        {"àè\u0301", 2},
        {"🇮🇹🇫🇷", 2},
        {"👨‍👩‍👧", 1},
        {"\xFF"
         "ab",
            3},
    };
    for (const auto& [input, count] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(text::graphemeCount(input), count);
    }
    // A prefix is cut between clusters: 2 clusters of "a\r\nb" include both characters of the line
    // break.
    EXPECT_EQ(text::prefixGraphemes("a\r\nb", 2), "a\r\n");
    EXPECT_EQ(text::prefixGraphemes("ciao", 10), "ciao");
    EXPECT_EQ(text::prefixGraphemes("ciao", 0), "");
    EXPECT_EQ(text::prefixGraphemes("🇮🇹🇫🇷", 1), "🇮🇹");
    EXPECT_EQ(text::prefixGraphemes("Cafe\u0301 latte", 4), "Cafe\u0301");
    // Bad bytes are replaced even when the limit exceeds the length of the text, so the result
    // need not be a byte prefix of the input.
    EXPECT_EQ(text::prefixGraphemes("x\xC3", 5), "x\uFFFD");
    EXPECT_EQ(text::prefixGraphemes("Città\r\nÈ", 6), "Città\r\n");
    EXPECT_EQ(text::prefixGraphemes("Città", 4), "Citt");
}

TEST(Text, ValidUtf8)
{
    // In these rows a rejected byte yields a U+FFFD of its own: \xED\xA0\x80 comes out as three,
    // not one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"Città €", "Città €"}, {"a\xC3", "a\uFFFD"}, {"\xC0\xAF", "\uFFFD\uFFFD"}, // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        // A text counts as valid exactly when the repair leaves it unchanged.
        EXPECT_EQ(text::isValidUtf8(input), input == expected);
        EXPECT_EQ(text::validUtf8(input), expected);
        EXPECT_TRUE(text::isValidUtf8(text::validUtf8(input)));
    }
}

TEST(Text, IsAscii)
{
    EXPECT_TRUE(text::isAscii(""));
    EXPECT_TRUE(text::isAscii("0123456789abcdefXYZ"));
    // The accented letter stands after, then before, sixteen ASCII bytes, so a check that reads in
    // blocks must also look at the bytes left over at the end.
    EXPECT_FALSE(text::isAscii("0123456789abcdefè"));
    EXPECT_FALSE(text::isAscii("è0123456789abcdef"));
}

TEST(Text, InvalidUtf8NeverBreaksTheHelpers)
{
    // Mixes bytes that never occur in UTF-8 (\xFF, \xFE), a lead byte followed by a plain "(" and
    // two sequences cut short.
    const std::string bad = "\xFF\xFE\xC3(\xE2\x82\xF0\x9F";
    EXPECT_NO_THROW(text::folded(bad));
    EXPECT_NO_THROW(text::containsFolded(bad, "è"));
    EXPECT_NO_THROW(text::compareNames(bad, "é"));
    EXPECT_NO_THROW(text::graphemeCount(bad));
    // An invalid byte compares as U+FFFD, so names with different bytes can compare equal.
    EXPECT_EQ(text::compareNames("\xFF", "\uFFFD"), 0);
}

} // namespace
