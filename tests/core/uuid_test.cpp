/*
 * Checks the id type: random ids, their 36-character text, their order and their hash. Text goes
 * in through Uuid::parse, which gives no value for anything but the hyphenated form, and comes
 * back through toString in upper case. Order and equality are measured against the raw bytes.
 * Uniqueness is checked by putting ids in a set, where a duplicate would leave it smaller than the
 * number made.
 */
#include "core/uuid.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

namespace orvanta {
namespace {

TEST(Uuid, RandomIsVersion4UpperCaseAndRoundTrips)
{
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Uuid u = Uuid::random();
        const std::string text = u.toString();
        ASSERT_EQ(text.size(), 36u);
        // Place 14 holds the version digit. Place 19 holds the variant, whose two top bits are 1
        // and 0, which leaves 8, 9, A and B.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << text;
        EXPECT_EQ(Uuid::parse(text), u);
        EXPECT_FALSE(u.isNil());
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Uuid, ParsesEitherCaseToOneValue)
{
    const auto upper = Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    // Must stop the test on failure, since both results are dereferenced below.
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(lower->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Equal ids need equal hashes, or an unordered set could hold the same id twice.
    EXPECT_EQ(std::hash<Uuid> {}(*upper), std::hash<Uuid> {}(*lower));
    EXPECT_EQ(upper->bytes()[0], 0xE6);
    EXPECT_EQ(upper->bytes()[15], 0x5F);
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid().toString(), "00000000-0000-0000-0000-000000000000");
    // All zeros is a readable id, not a failed parse: the result holds a value, and that value is
    // nil.
    EXPECT_EQ(Uuid::parse("00000000-0000-0000-0000-000000000000"), Uuid());
}

TEST(Uuid, RejectsAnythingButTheHyphenatedForm)
{
    // Many of these keep the length of 36, so counting characters is not enough: a G among the
    // digits, a plus or a digit where a hyphen goes, a space that replaces a lost digit.
    for (const char* bad : {
             "",
             "E621E1F8C36C495A93FC0C247A3E6E5F",
             "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
             "E621E1F8+C36C-495A-93FC-0C247A3E6E5F",
             "E621E1F-8C36C-495A-93FC-0C247A3E6E5F",
             " E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5 ",
             "E621E1F8-C36C-495A-93FC--C247A3E6E5F",
         })
        EXPECT_FALSE(Uuid::parse(bad).has_value()) << bad;
}

// Every byte value at every place of the text: only hex digits of either case where digits go and
// the hyphen where it goes are read, and a read id writes back as the text upper-cased.
TEST(Uuid, EveryCharacterAtEveryPlace)
{
    const std::string valid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    const std::string digits = "0123456789abcdefABCDEF";
    for (std::size_t at = 0; at < valid.size(); ++at) {
        // The groups have 8, 4, 4, 4 and 12 digits, which puts the hyphens at 8, 13, 18 and 23.
        const bool hyphenPlace = at == 8 || at == 13 || at == 18 || at == 23;
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = valid;
            // The length stays 36 even for byte 0, because a std::string can hold a zero inside.
            text[at] = static_cast<char>(byte);
            const bool readable
                = hyphenPlace ? byte == '-' : byte != 0 && digits.find(static_cast<char>(byte)) != std::string::npos;
            const auto parsed = Uuid::parse(text);
            ASSERT_EQ(parsed.has_value(), readable) << at << " " << byte;
            if (parsed) {
                std::string upper = text;
                // The lambda takes unsigned char because std::toupper is undefined for negative
                // values other than EOF.
                std::transform(
                    upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
                EXPECT_EQ(parsed->toString(), upper) << at << " " << byte;
            }
        }
    }
}

TEST(Uuid, OrderingAndHashingFollowTheBytes)
{
    const auto a = *Uuid::parse("00000000-0000-0000-0000-000000000001");
    const auto b = *Uuid::parse("00000000-0000-0000-0000-000000000002");
    // Only the first byte is set, and it outweighs the last byte of b: bytes compare from the
    // front.
    const auto c = *Uuid::parse("01000000-0000-0000-0000-000000000000");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    std::unordered_set<Uuid> set {a, b, c, a};
    EXPECT_EQ(set.size(), 3u);
}

TEST(Uuid, ComparesAsItsBytesDo)
{
    // Ids differing in one byte, high or low, in either half and on either side of its middle.
    std::vector<Uuid> ids;
    const std::string zero = "00000000-0000-0000-0000-000000000000";
    // These are places in the text, chosen to miss the hyphens. As a high digit, 8 or F sets the
    // top bit of its byte, where a signed comparison would go wrong: 0x80 must come after 0x70.
    for (const std::size_t at : {0u, 1u, 7u, 9u, 16u, 19u, 21u, 28u, 35u}) {
        for (const char digit : {'1', '7', '8', 'F'}) {
            std::string text = zero;
            text[at] = digit;
            ids.push_back(*Uuid::parse(text));
        }
    }
    ids.push_back(Uuid());
    ids.push_back(*Uuid::parse("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"));
    for (int i = 0; i < 40; ++i)
        ids.push_back(Uuid::random());
    // Takes every ordered pair, each id with itself included: 36 + 2 + 40 = 78 ids give 6084
    // pairs.
    for (const Uuid& a : ids) {
        for (const Uuid& b : ids) {
            const auto bytes = a.bytes() <=> b.bytes();
            EXPECT_EQ(a <=> b, bytes) << a.toString() << " " << b.toString();
            EXPECT_EQ(a == b, a.bytes() == b.bytes()) << a.toString() << " " << b.toString();
        }
    }
}

TEST(Uuid, RandomFromManyThreadsStaysDistinct)
{
    // Sized before the threads start and not resized, so each thread can append to its own inner
    // list without a lock.
    std::vector<std::vector<Uuid>> made(4);
    std::vector<std::thread> threads;
    for (auto& list : made)
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i)
                list.push_back(Uuid::random());
        });
    for (auto& t : threads)
        t.join();
    // Read only after all joins; 4 threads with 500 ids each must leave 2000.
    std::set<Uuid> all;
    for (const auto& list : made)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 2000u);
}

} // namespace
} // namespace orvanta
