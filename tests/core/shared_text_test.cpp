#include "bench/support/book_generator.h"
#include "core/bulk_memory.h"
#include "core/ledger_file.h"
#include "core/persistent_list.h"
#include "core/shared_text.h"

#include <algorithm>
#include <atomic>
#include <compare>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_CHECKED 1
#endif
#endif
#ifdef LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

using namespace orvanta;

static_assert(sizeof(SharedText) == sizeof(void*));

namespace {

std::string note(int i)
{
    return "PAGAMENTO POS NUMERO " + std::to_string(i) + " BOLOGNA";
}

} // namespace

// Every way of making a text, in a scope (packed) and outside (an allocation of its own), reads back
// the same bytes, shares them on copy and hashes as its string_view.
TEST(SharedText, MadeCopiedAssignedAndMovedKeepsItsBytes)
{
    const std::string withZero("a\0b", 3);
    const std::string texts[] = {
        "",
        "x",
        "quindici byte!!", // 15: the longest a std::string keeps inline
        "sedici byte!!!!!",
        "Caffè «da Mario» — 3,50 €",
        withZero,
        std::string(4000, 'p'), // still packed
        std::string(5000, 'h'), // too long to pack: its own allocation even in a scope
        std::string(200'000, 'l'),
    };
    for (const bool inScope : {false, true}) {
        std::optional<bulkmemory::Scope> scope;
        if (inScope)
            scope.emplace();
        for (const std::string& text : texts) {
            SCOPED_TRACE(::testing::Message() << "size " << text.size() << (inScope ? " in a scope" : ""));
            const SharedText fromString = text;
            const SharedText fromView = std::string_view(text);
            EXPECT_EQ(fromString.view(), text);
            EXPECT_EQ(fromView.view(), text);
            EXPECT_EQ(fromString.str(), text);
            EXPECT_EQ(std::string_view(fromString), text);
            EXPECT_EQ(fromString.size(), text.size());
            EXPECT_EQ(fromString.empty(), text.empty());
            ASSERT_NE(fromString.data(), nullptr);
            EXPECT_EQ(fromString.data()[text.size()], '\0');
            EXPECT_EQ(std::hash<SharedText> {}(fromString), std::hash<std::string_view> {}(text));
            EXPECT_EQ(std::hash<SharedText> {}(fromString), std::hash<SharedText> {}(fromView));
            EXPECT_EQ(fromString, fromView);
            if (text.find('\0') == std::string::npos) {
                EXPECT_EQ(SharedText(text.c_str()), fromString);
            }

            SharedText copy = fromString;
            EXPECT_EQ(copy.data(), fromString.data()); // the same bytes, not a copy of them
            SharedText assigned = "qualcosa di prima, abbastanza lungo";
            assigned = copy;
            EXPECT_EQ(assigned.data(), fromString.data());
            const SharedText& itself = assigned;
            assigned = itself; // self-assignment keeps it
            EXPECT_EQ(assigned.view(), text);
            SharedText moved = std::move(copy);
            EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
            EXPECT_EQ(moved.data(), fromString.data());
            SharedText moveAssigned = "altro";
            moveAssigned = std::move(moved);
            EXPECT_EQ(moveAssigned.view(), text);
            moveAssigned = SharedText();
            EXPECT_TRUE(moveAssigned.empty());
            EXPECT_EQ(moveAssigned, "");
            EXPECT_EQ(fromString.view(), text); // the original outlives every copy
        }
    }
}

TEST(SharedText, ComparesAsItsBytes)
{
    struct Case {
        std::string_view a;
        std::string_view b;
    };
    const Case cases[] = {
        {"", ""},
        {"", "a"},
        {"a", "b"},
        {"abc", "abd"},
        {"abc", "abcd"},
        {"Zeta", "alfa"}, // bytes, not letters: upper case first
        {"caffè", "caffe"},
        {std::string_view("a\0b", 3), std::string_view("a\0c", 3)},
        {"PAGAMENTO POS BOLOGNA", "PAGAMENTO POS BOLOGNA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.a << "\" vs \"" << c.b << "\"");
        const std::strong_ordering expected = c.a <=> c.b;
        const SharedText a = c.a;
        const SharedText b = c.b;
        EXPECT_EQ(a <=> b, expected);
        EXPECT_EQ(b <=> a, 0 <=> expected);
        EXPECT_EQ(a == b, c.a == c.b);
        EXPECT_EQ(a != b, c.a != c.b);
        EXPECT_EQ(a < b, c.a < c.b);
        EXPECT_EQ(a <=> c.b, expected);
        EXPECT_EQ(c.a <=> b, expected);
        EXPECT_EQ(a == c.b, c.a == c.b);
        EXPECT_EQ(c.b == a, c.a == c.b);
        EXPECT_EQ(a == std::string(c.b), c.a == c.b);
        EXPECT_EQ(std::string(c.a) <=> b, expected);
        if (c.a == c.b) {
            EXPECT_EQ(std::hash<SharedText> {}(a), std::hash<SharedText> {}(b));
        }
    }
    EXPECT_EQ(SharedText("abc"), "abc");
    EXPECT_NE(SharedText("abc"), "ab");
}

// Copies of one text made and dropped on several threads at once: the count never lets it go early
// (the sanitizers would see the bytes read after they were freed) nor keeps it.
TEST(SharedText, CopiesOnManyThreadsShareOneCount)
{
    for (const bool inScope : {false, true}) {
        const std::size_t before = bulkmemory::carvedBytes();
        std::optional<SharedText> text;
        {
            std::optional<bulkmemory::Scope> scope;
            if (inScope)
                scope.emplace();
            text = SharedText(note(1));
        }
        std::atomic<int> wrong {0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                std::vector<SharedText> copies;
                for (int i = 0; i < 20'000; ++i) {
                    copies.push_back(*text);
                    if (i % 3 == 0) {
                        std::swap(copies[static_cast<std::size_t>(i) % copies.size()], copies.back());
                        copies.pop_back();
                    }
                }
                for (const SharedText& c : copies)
                    wrong += c == note(1) ? 0 : 1;
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(*text, note(1));
        text.reset();
        EXPECT_EQ(bulkmemory::carvedBytes(), before);
    }
}

// Texts made in a scope are packed into pages carved from its regions, not allocated one by one, and
// every page goes back once its last text goes, whatever the order and the thread that drops them.
TEST(SharedText, PackedTextsGiveEveryPageBackWhenDroppedInAnyOrderOnAnyThread)
{
    const std::size_t before = bulkmemory::carvedBytes();
    std::vector<SharedText> texts;
    {
        const bulkmemory::Scope scope;
        for (int i = 0; i < 20'000; ++i)
            texts.emplace_back(note(i));
        // Some go before the scope ends, while their page is still being filled.
        for (int i = 0; i < 100; ++i)
            texts[static_cast<std::size_t>(i) * 7] = SharedText();
    }
    // 20,000 texts of about 40 bytes: several pages, none of them on the heap.
    EXPECT_GE(bulkmemory::carvedBytes(), before + 20'000 * 40);

    std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
    std::thread([&texts] {
        while (!texts.empty()) {
            texts.pop_back();
            if (texts.size() == 10'000) {
                for (const SharedText& t : texts)
                    ASSERT_TRUE(t.empty() || t.view().starts_with("PAGAMENTO POS NUMERO "));
            }
        }
    }).join();
    EXPECT_EQ(bulkmemory::carvedBytes(), before);

    // A scope in which nothing is kept gives its page back as it ends.
    {
        const bulkmemory::Scope scope;
        SharedText passing = note(1);
    }
    EXPECT_EQ(bulkmemory::carvedBytes(), before);
}

// A loaded book's notes, kept after the book itself is gone, hold their pages until the last is
// dropped on another thread in another order; then every page has gone back.
TEST(SharedText, NotesOfALoadedBookGiveTheirPagesBack)
{
    BookShape shape;
    shape.movements = 6000;
    shape.years = 1;
    const std::string bytes = ledgerfile::encode(generateBook(shape));
    const std::function<LedgerData(std::string_view)> decoders[] = {ledgerfile::decode, ledgerfile::decodeWithDom};
    for (const auto& decode : decoders) {
        const std::size_t before = bulkmemory::carvedBytes();
        std::vector<SharedText> notes;
        {
            const LedgerData book = decode(bytes);
            ASSERT_EQ(book.transactions.size(), 6000u);
            for (const Transaction& t : book.transactions)
                notes.push_back(t.note);
        }
        ASSERT_GT(bulkmemory::carvedBytes(), before); // the pages of the notes
        std::size_t nonEmpty = 0;
        for (const SharedText& n : notes)
            nonEmpty += n.empty() ? 0 : 1;
        EXPECT_GT(nonEmpty, 5000u);

        std::shuffle(notes.begin(), notes.end(), std::mt19937(11));
        std::thread([dropped = std::move(notes)]() mutable { dropped.clear(); }).join();
        EXPECT_EQ(bulkmemory::carvedBytes(), before);
    }
}

#ifdef LEAK_CHECKED
// Texts whose only holders sit in carved memory (a list built in a scope) are still reachable to the
// leak checker: long texts and texts made before the scope are on the heap.
TEST(SharedText, TextsHeldOnlyFromCarvedMemoryAreNotLeaks)
{
    struct Whole {
        std::string operator()(const SharedText& s) const { return s.str(); }
    };
    using NoteList = PersistentList<SharedText, 1024, Whole>; // blocks large enough to be carved
    NoteList list;
    {
        std::vector<SharedText> early;
        for (int i = 0; i < 1000; ++i)
            early.emplace_back(note(i));
        const bulkmemory::Scope scope;
        for (int i = 0; i < 1000; ++i) {
            list.push_back(std::move(early[static_cast<std::size_t>(i)]));
            list.push_back(SharedText(std::string(5000, 'a') + std::to_string(i)));
        }
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    EXPECT_EQ(list[1998], note(999));
}
#endif
