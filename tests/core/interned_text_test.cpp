/*
 * Checks that interning keeps one stored copy of each distinct text, so that equal texts share an
 * address while the handle still reads, compares and hashes like the string itself. The cases
 * start with single texts from different sources, go on to thousands of texts and to
 * near-identical ones, then cover assignment and ordering. The last test lets several threads add
 * the same texts at once and compares their handles with ones made afterwards on the main thread.
 */
#include "core/interned_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace orvanta {
namespace {

using namespace std::string_literals;

// A handle is eight bytes copied as plain data, which rules out an owned buffer or a reference
// count. The optional has to stay trivially copyable too.
static_assert(sizeof(InternedText) == 8);
static_assert(std::is_trivially_copyable_v<InternedText>);
static_assert(std::is_trivially_copyable_v<std::optional<InternedText>>);

// Far more texts than a thread remembers, so that many share a remembered slot.
std::vector<std::string> manyTexts(const std::string& prefix)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string text = prefix + std::to_string(i);
        // Indices 0, 3, 6 and so on take this branch, 1000 of the 3000, so long and short texts
        // are mixed throughout the run.
        if (i % 3 == 0)
            text += std::string(40, 'x'); // longer than a short string's inline buffer
        texts.push_back(text);
    }
    return texts;
}

TEST(InternedText, EqualTextsShareOneEntryWhateverTheirSource)
{
    const std::string owned = "4F0C1E2A-8B7D-4C3E-9A1B-2D3E4F5A6B7C-carta";
    const char buffer[] = "spesa-extra";
    const std::string longText(1000, 'z');
    struct Case {
        InternedText made;
        std::string_view expected;
    };
    // The std::string temporaries in these rows are gone before the loop reads the handles, so an
    // entry has to own its characters.
    const Case cases[] = {
        {InternedText(owned), owned},
        {InternedText(std::string_view(owned)), owned},
        {InternedText(owned.c_str()), owned},
        {InternedText(std::string_view(buffer, 5)), "spesa"}, // not terminated where it ends
        {InternedText(""), ""},
        {InternedText(), ""},
        {InternedText(std::string("a\0b", 3)), std::string_view("a\0b", 3)},
        {InternedText(std::string(longText)), longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected.substr(0, 40)));
        EXPECT_EQ(c.made.view(), c.expected);
        EXPECT_EQ(c.made.size(), c.expected.size());
        EXPECT_EQ(c.made.empty(), c.expected.empty());
        // The 5-byte view into "spesa-extra" has '-' at index 5 of its source, so this terminator
        // can come only from the entry's own copy.
        EXPECT_EQ(c.made.c_str()[c.made.size()], '\0');
        const InternedText again {std::string(c.expected)};
        EXPECT_TRUE(c.made == again);
        // Equal characters would not be enough here: the same address shows that the second lookup
        // found the first entry instead of adding another.
        EXPECT_EQ(c.made.data(), again.data());
        EXPECT_EQ(&static_cast<const std::string&>(c.made), &again.str());
        // The standard gives a string and a string_view with equal characters the same hash. The
        // handle has to agree with both, or a lookup by plain text would land in a different
        // bucket.
        EXPECT_EQ(std::hash<InternedText> {}(c.made), std::hash<std::string_view> {}(c.expected));
        EXPECT_EQ(std::hash<InternedText> {}(c.made), std::hash<std::string> {}(std::string(c.expected)));
    }
    EXPECT_FALSE(InternedText("spesa") == InternedText("spesa-extra"));
    // A comparison that stopped at the first NUL would take these two for equal; the lengths 1 and
    // 3 must count.
    EXPECT_FALSE(InternedText("a") == InternedText(std::string("a\0b", 3)));
}

TEST(InternedText, ManyTextsKeepTheirOwnValues)
{
    const std::vector<std::string> texts = manyTexts("conto-");
    // The whole set is interned before the first check, so by then later texts have taken over
    // remembered slots that earlier ones used.
    std::vector<InternedText> first(texts.begin(), texts.end());
    // Interned again in another order, every text still finds its own entry, never a neighbour's.
    for (std::size_t i = texts.size(); i-- > 0;) {
        const InternedText again {texts[i]};
        ASSERT_EQ(again.view(), texts[i]);
        ASSERT_TRUE(again == first[i]) << texts[i];
        ASSERT_EQ(again.hash(), std::hash<std::string> {}(texts[i]));
    }
    for (std::size_t i = 1; i < texts.size(); ++i)
        ASSERT_FALSE(first[i] == first[i - 1]);
}

TEST(InternedText, TextsApartInOneByteStayApart)
{
    // Every length up to past an account id, each byte changed in turn: texts that share their length,
    // their ends or all but one byte must still be told apart.
    for (std::size_t length = 1; length <= 45; ++length) {
        // The literal has 48 characters, so substr gives the full length every time, up to 45. The
        // prefix and the id together end at 42.
        const std::string base = "conto-E621E1F8-C36C-495A-93FC-0C247A3E6E5F-extra"s.substr(0, length);
        const InternedText original {base};
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = base;
            // Flipping one bit guarantees a different byte: 'c' (0x63) becomes 'C' (0x43), and '0'
            // (0x30) becomes the control byte 0x10.
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            const InternedText other {changed};
            ASSERT_FALSE(other == original) << changed;
            ASSERT_EQ(other.view(), changed);
            // base is looked up again right after its near twin, and then the twin again, so
            // neither may be answered with the entry of the other.
            ASSERT_TRUE(InternedText(base) == original) << base;
            ASSERT_EQ(InternedText(changed).data(), other.data());
        }
    }
}

TEST(InternedText, CopiesAndAssignmentsCarryTheText)
{
    InternedText a = "principale";
    const InternedText copy = a;
    a = std::string("risparmi");
    // Assigning to a points it at another entry. Had it rewritten the shared characters in place,
    // copy would now read "risparmi" as well.
    EXPECT_EQ(copy, "principale");
    EXPECT_EQ(a, "risparmi");
    a = copy;
    EXPECT_TRUE(a == copy);
    a = std::string_view("carta");
    EXPECT_EQ(a.str(), "carta");
    a = InternedText();
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(a == InternedText(""));

    std::optional<InternedText> to;
    EXPECT_FALSE(to == std::optional<std::string>("x"));
    to = "x";
    EXPECT_TRUE(to == std::optional<std::string>("x"));
    EXPECT_TRUE(to == "x");
}

TEST(InternedText, ComparesAsItsText)
{
    // Ordering as std::string orders, including bytes above 127 and prefixes.
    const std::vector<std::string> texts {"", "a", "ab", "abc", "b", "B", "Z", "zz", "\xC3\xA9", "caf\xC3\xA9", "caffe",
        std::string("a\0", 2), std::string(50, 'm')};
    for (const std::string& l : texts) {
        for (const std::string& r : texts) {
            SCOPED_TRACE(l + " | " + r);
            const InternedText li {l};
            const InternedText ri {r};
            // std::string supplies the expected order. It compares bytes as unsigned, so
            // "\xC3\xA9" comes after "zz", and a prefix comes before the longer text.
            const auto expected = l <=> r;
            EXPECT_EQ(li <=> ri, expected);
            EXPECT_EQ(li <=> std::string_view(r), expected);
            EXPECT_EQ(li <=> r, expected);
            // With the operands swapped the order must flip, and 0 <=> expected does that: less
            // becomes greater, and equal stays equal.
            EXPECT_EQ(r <=> li, 0 <=> expected);
            EXPECT_EQ(li == ri, l == r);
            EXPECT_EQ(li == r, l == r);
            EXPECT_EQ(r == li, l == r);
            EXPECT_EQ(li == std::string_view(r), l == r);
            EXPECT_EQ(li < ri, l < r);
            // A C string ends at its first NUL, so "a\0" would arrive as "a" and no longer match
            // r.
            if (r.find('\0') == std::string::npos) {
                EXPECT_EQ(li == r.c_str(), l == r);
                EXPECT_EQ(li <=> r.c_str(), expected);
            }
        }
    }
    std::vector<InternedText> sorted {"carta", "alfa", "principale", "Banca"};
    std::sort(sorted.begin(), sorted.end());
    // Byte order, not dictionary order: 'B' (0x42) sorts before 'a' (0x61).
    EXPECT_EQ(sorted, (std::vector<InternedText> {"Banca", "alfa", "carta", "principale"}));
}

TEST(InternedText, ThreadsInterningAtOnceAgreeOnEveryEntry)
{
    const std::vector<std::string> texts = manyTexts("categoria-");
    constexpr int threadCount = 4;
    // Sized before any thread starts, so the element each thread holds by reference is not moved
    // by a reallocation.
    std::vector<std::vector<InternedText>> seen(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&texts, &out = seen[t], t] {
            out.resize(texts.size());
            // Each thread walks the texts from a different start, twice, so that they race to add
            // the same new texts and then read the entries others added.
            for (int pass = 0; pass < 2; ++pass) {
                for (std::size_t k = 0; k < texts.size(); ++k) {
                    // The four threads start at 0, 751, 1502 and 2253. The remainder wraps them
                    // round, so thread 1 reaches index 0 at k = 2249 and each thread still fills
                    // all of out.
                    const std::size_t i = (k + static_cast<std::size_t>(t) * 751) % texts.size();
                    out[i] = InternedText(texts[i]);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Made on the main thread after the joins, so a match shows that the entries are shared
        // between threads and not kept per thread.
        const InternedText here {texts[i]};
        for (int t = 0; t < threadCount; ++t) {
            ASSERT_TRUE(seen[t][i] == here) << texts[i];
            ASSERT_EQ(seen[t][i].view(), texts[i]);
        }
    }
}

} // namespace
} // namespace orvanta
