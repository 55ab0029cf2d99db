/*
 * Checks a list kept in blocks that copies share until one of them changes. Most tests apply the
 * same change to the list and to a plain vector, then call contents, which compares elements, key
 * lookups and block summaries in one go. Copies taken earlier are compared again after the
 * changes, so a write into a block that is still shared is noticed. One test does the sharing
 * across two threads. The blocks are kept small so that short lists already have many boundaries.
 */
#include "core/persistent_list.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

using namespace orvanta;

namespace {

// The key is the whole text, which lets findKey be checked against a plain search for the element.
struct WholeText {
    std::string operator()(const std::string& s) const { return s; }
};
// A block summary that shows any slip: the block's texts, sorted.
struct SortedTexts {
    std::vector<std::string> texts;
    // Adding puts one text in its sorted place, while rebuild starts over from the block. Both
    // must end in the same sorted vector, so contents can check a summary without knowing which
    // path produced it.
    void add(const std::string& s) { texts.insert(std::upper_bound(texts.begin(), texts.end(), s), s); }
    void rebuild(std::span<const std::string> block)
    {
        texts.assign(block.begin(), block.end());
        std::sort(texts.begin(), texts.end());
    }
};
// Tiny blocks, so splits, merges and block boundaries happen all the time; keyed by the text itself.
using SmallList = PersistentList<std::string, 4, WholeText, SortedTexts>;

// Reads the list in each way it offers, checks that they agree, and returns the elements for
// comparison with a model. Being a template, it serves lists of different block sizes.
template <typename List> std::vector<std::string> contents(const List& list)
{
    std::vector<std::string> out(list.begin(), list.end());
    EXPECT_EQ(out, list.toVector());
    EXPECT_EQ(out.size(), list.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(list[i], out[i]);
        // The key column follows every change.
        const auto first = static_cast<std::size_t>(std::find(out.begin(), out.end(), out[i]) - out.begin());
        // With equal texts the key must lead to the first position, so the expected index comes
        // from a search from the start, not from i.
        EXPECT_EQ(list.findKey(out[i]), first);
    }
    EXPECT_EQ(list.findKey("absent"), std::nullopt);
    // Every block's summary follows every change too.
    std::size_t seen = 0;
    // The blocks must arrive in list order and add up to the full size; seen counts the elements
    // passed so far and names the block in a failure.
    list.forEachChunkWithSummary([&](std::span<const std::string> block, const SortedTexts& summary) {
        std::vector<std::string> sorted(block.begin(), block.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(summary.texts, sorted) << "block at " << seen;
        seen += block.size();
    });
    EXPECT_EQ(seen, out.size());
    return out;
}

} // namespace

TEST(PersistentList, MatchesAVectorUnderRandomChangesWhileCopiesStayIntact)
{
    // A fixed seed gives the same sequence of changes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    SmallList list;
    std::vector<std::string> model;
    std::vector<std::pair<SmallList, std::vector<std::string>>> snapshots;
    for (int step = 0; step < 3000; ++step) {
        const auto op = random() % 8;
        const std::string value = std::to_string(step);
        // An empty model falls into this branch whatever the draw, so the branches below can take
        // a remainder by its size without dividing by zero.
        if (op <= 2 || model.empty()) {
            list.push_back(value);
            model.push_back(value);
        } else if (op == 3) {
            // One more than the size, because inserting at the very end is allowed.
            const std::size_t at = random() % (model.size() + 1);
            list.insert(at, value);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), value);
        } else if (op == 4) {
            const std::size_t at = random() % model.size();
            list.erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (op == 5 && random() % 2 == 0) {
            const std::size_t at = random() % model.size();
            list.replace(at, value);
            model[at] = value;
        } else if (op == 5) {
            // A few places, some in one block, some far apart.
            std::vector<std::size_t> places;
            for (auto n = random() % 12; n > 0; --n) {
                places.push_back(random() % model.size());
            }
            // Drawn places can repeat and come in random order; modifyEach is given them ascending
            // and distinct. The draw may also yield no place at all.
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            list.modifyEach(places, [&](std::size_t at, std::string& s) { s = value + "@" + std::to_string(at); });
            for (const std::size_t at : places) {
                model[at] = value + "@" + std::to_string(at);
            }
        } else if (op == 6) {
            const char digit = static_cast<char>('0' + random() % 10);
            // The function must report how many texts it changed. An added "!" also keeps a text
            // out of later rounds of this step, since it no longer ends in a digit.
            const auto changed = list.updateWhere(
                [&](const std::string& s) { return s.back() == digit; }, [](std::string& s) { s += "!"; });
            std::size_t expected = 0;
            for (auto& s : model) {
                if (s.back() == digit) {
                    s += "!";
                    ++expected;
                }
            }
            // Erasing by first digit can remove a large part of the list at once, so it is drawn
            // rarely and the list has time to grow.
            EXPECT_EQ(changed, expected);
        } else if (random() % 10 == 0) {
            const char digit = static_cast<char>('0' + random() % 10);
            auto pred = [&](const std::string& s) { return s.front() == digit; };
            const auto removed = list.eraseIf(pred);
            EXPECT_EQ(removed, std::erase_if(model, pred));
        }
        if (random() % 40 == 0) {
            // Blocks taken over from another list: a fresh one, or a copy sharing a snapshot's blocks.
            SmallList part;
            std::vector<std::string> added;
            if (random() % 4 == 0 && !snapshots.empty()) {
                // Picks among the first three snapshots, taken in the first 101 steps while the
                // list was still short, which keeps the appended part small. The snapshot goes on
                // sharing those blocks, so the append must leave them as they are.
                const auto& [copy, itsContents] = snapshots[random() % std::min<std::size_t>(snapshots.size(), 3)];
                part = copy;
                added = itsContents;
            } else {
                for (auto n = random() % 10; n > 0; --n) {
                    added.push_back(value + "+" + std::to_string(n));
                    part.push_back(added.back());
                }
            }
            list.append(std::move(part));
            // Appending takes the other list's content and must leave that list empty.
            EXPECT_TRUE(part.empty());
            model.insert(model.end(), added.begin(), added.end());
        }
        if (step % 50 == 0) {
            // The copy shares blocks with the running list. It is compared after the last step, so
            // any later change that leaks into a shared block is found there.
            snapshots.emplace_back(list, model);
        }
    }
    EXPECT_EQ(contents(list), model);
    for (const auto& [copy, expected] : snapshots) {
        EXPECT_EQ(contents(copy), expected);
    }
}

// Erasing from blocks another list shares rebuilds them from their survivors: keys, summaries and the
// other list must come out as from an unshared erase.
TEST(PersistentList, EraseIfOnSharedBlocks)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> erased;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) { return false; }},
        {"everything", [](const std::string&) { return true; }},
        {"every other", [](const std::string& s) { return std::stoi(s) % 2 == 0; }},
        {"the first of each block", [](const std::string& s) { return std::stoi(s) % 4 == 0; }},
        {"all but the last", [](const std::string& s) { return s != "41"; }},
        {"one block whole", [](const std::string& s) { return std::stoi(s) >= 8 && std::stoi(s) < 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallList list;
        std::vector<std::string> model;
        // With blocks of four, 42 texts fill ten blocks and leave two in the last, so the cases
        // meet full blocks as well as a partial one.
        for (int i = 0; i < 42; ++i) {
            list.push_back(std::to_string(i));
            model.push_back(std::to_string(i));
        }
        // This copy keeps the blocks shared during the erase; without it the list would own them
        // alone and the rebuild would not be tested.
        const SmallList shared = list;
        const std::vector<std::string> before = model;
        EXPECT_EQ(list.eraseIf(c.erased), std::erase_if(model, c.erased));
        EXPECT_EQ(contents(list), model);
        EXPECT_EQ(contents(shared), before);
        // The rebuilt blocks take further changes as any other.
        list.push_back("new");
        model.push_back("new");
        EXPECT_EQ(contents(list), model);
    }
}

TEST(PersistentList, DeletionsMergeSmallBlocksWithTheirSummaries)
{
    // Blocks of 16 merge with the next one once they fall below 4.
    PersistentList<std::string, 16, WholeText, SortedTexts> list;
    std::vector<std::string> model;
    for (int i = 0; i < 64; ++i) {
        list.push_back(std::to_string(i));
        model.push_back(std::to_string(i));
    }
    const auto shared = list;
    const auto eraseAt = [&](std::size_t at) {
        list.erase(at);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(contents(list), model);
    };
    // The 64 texts fill four blocks of 16. Position 16 is the first of the second block, so eight
    // erasures there bring it to 8 and leave the first block whole.
    for (int i = 0; i < 8; ++i) {
        eraseAt(16); // the second block down to 8
    }
    // Thirteen erasures at the front take the first block from 16 to 3, below the limit of 4. It
    // joins the 8 of the second to make 11, and four blocks become three.
    for (int i = 0; i < 13; ++i) {
        eraseAt(0); // the first down to 3, when it takes in the second
    }
    EXPECT_EQ(list.chunkCount(), 3u);
    EXPECT_EQ(contents(shared).size(), 64u);
}

TEST(PersistentList, CopiesShareUntilChanged)
{
    SmallList a;
    for (int i = 0; i < 10; ++i) {
        a.push_back(std::to_string(i));
    }
    SmallList b = a;
    // A copy shares the same storage until one side is changed. After the change the original must
    // still read "5" at that place.
    EXPECT_TRUE(b.sharesStorageWith(a));
    EXPECT_EQ(a, b);
    b.modify(5, [](std::string& s) { s = "x"; });
    EXPECT_FALSE(b.sharesStorageWith(a));
    EXPECT_EQ(a[5], "5");
    EXPECT_NE(a, b);
    b.modify(5, [](std::string& s) { s = "5"; });
    EXPECT_EQ(a, b); // equal by content although the blocks differ
}

// Another thread reads a copy and drops it, and says so without ordering anything; the owner then changes
// its blocks in place. Only the count of owners orders that thread's reads before those writes, which
// the thread sanitizer run checks.
TEST(PersistentList, ACopyDroppedOnAnotherThreadLeavesTheOwnerFreeToChangeInPlace)
{
    SmallList list;
    std::vector<std::string> model;
    for (int i = 0; i < 40; ++i) {
        list.push_back(std::to_string(i));
        model.push_back(std::to_string(i));
    }
    // Each round removes one element and adds one, so the size stays at 40 and the index round is
    // valid up to the last round.
    for (std::size_t round = 0; round < 40; ++round) {
        std::atomic<bool> dropped {false};
        std::vector<std::string> seen;
        // The copy is made on the owner's thread before the reader starts, so each round begins
        // with shared blocks. The lambda is mutable because the reader later assigns to its copy.
        std::thread reader([copy = list, &dropped, &seen]() mutable {
            seen.assign(copy.begin(), copy.end());
            // Assigning an empty list gives up the shared blocks, and it must happen before the
            // flag is set: the owner takes the flag as the sign that it may go on.
            copy = SmallList();
            dropped.store(true, std::memory_order_relaxed);
        });
        while (!dropped.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
        list.modify(round, [](std::string& s) { s += "x"; });
        list.erase(0);
        list.push_back("n" + std::to_string(round));
        // Joining makes it valid to read seen here. The model is updated afterwards, because the
        // reader saw the list as it was before this round's changes.
        reader.join();
        EXPECT_EQ(seen, model);
        model[round] += "x";
        model.erase(model.begin());
        model.push_back("n" + std::to_string(round));
        ASSERT_EQ(contents(list), model);
    }
}

TEST(PersistentList, EqualityIgnoresBlockBoundaries)
{
    SmallList a;
    SmallList b;
    for (int i = 0; i < 9; ++i) {
        a.push_back(std::to_string(i));
    }
    // Same content, different layout: built by inserting at the front.
    for (int i = 8; i >= 0; --i) {
        // Inserting 8 down to 0 at the front gives the same order as appending 0 to 8, while the
        // blocks fill and split differently.
        b.insert(0, std::to_string(i));
    }
    EXPECT_EQ(contents(a), contents(b));
    EXPECT_EQ(a, b);
    b.replace(8, "z");
    EXPECT_NE(a, b);
    // Now b is the first eight elements of a. Equal up to there is not enough: the sizes must
    // match as well.
    b.erase(8);
    EXPECT_NE(a, b);
}

TEST(PersistentList, ChunkSpansCoverEveryElementInOrder)
{
    // Uses plain integers and names neither a key nor a summary, so the list is tested with its
    // default parameters too.
    PersistentList<int, 8> list;
    for (int i = 0; i < 100; ++i) {
        list.push_back(i);
    }
    int expected = 0;
    list.forEachChunk([&](std::span<const int> chunk) {
        for (int v : chunk) {
            // The counter runs on from block to block, so a gap, a repeat or a wrong order fails
            // at once, and its final value shows that all 100 were visited.
            EXPECT_EQ(v, expected++);
        }
    });
    EXPECT_EQ(expected, 100);
    EXPECT_EQ(list.front(), 0);
    EXPECT_EQ(list.back(), 99);
    // The last valid index is 99. The cast discards the result, since the exception is what
    // matters.
    EXPECT_THROW((void)list.at(100), std::out_of_range);
    list.clear();
    EXPECT_TRUE(list.empty());
    // After clearing, begin and end must be equal, so a loop over the emptied list does not run.
    EXPECT_EQ(list.begin(), list.end());
}
