/*
 * Checks how a Transaction holds its optional parts: attachments, shares, currency and original
 * amount. They sit together behind extras, which is null while they are all empty and is shared
 * between copies until one of them writes. Sharing is detected by address: if the first attachment
 * or share of two movements lies at the same place, they use the same storage. The tests also
 * cover equality, hashing, exceptions, threads and the ledger decoders, which must keep to the
 * same null rule.
 */
#include "core/ledger_file.h"
#include "core/transaction.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace orvanta;

namespace {

Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// One fixed id serves for attachments and people, so values built in separate calls can compare
// equal.
const Uuid kOther = *Uuid::parse("0C000000-0000-4000-8000-000000000000");

Attachment receipt(const char* name)
{
    // Apart from the names everything is constant: two receipts called "a" are equal, which the
    // comparisons of separately built movements rely on.
    return Attachment {kOther, name, std::string(name) + ".pdf", 10, Instant {}};
}

Transaction plain()
{
    Transaction t;
    // The fixed id makes two calls return equal movements. With a random one, the tests that
    // compare a changed movement with a fresh plain() would fail.
    t.id = *Uuid::parse("0A000000-0000-4000-8000-000000000000");
    t.amount = dec("12.5");
    t.categoryID = "spesa";
    return t;
}

// One row per member: a value to set, and the way back to empty.
struct MemberCase {
    const char* name;
    // set is meant for a movement without extras and clear for one on which set has run: the clear
    // of the appended attachment calls pop_back, which needs a non-empty list.
    std::function<void(Transaction&)> set;
    std::function<void(Transaction&)> clear;
    std::function<bool(const Transaction&)> holdsValue;
};

std::vector<MemberCase> memberCases()
{
    // The originalAmount row uses zero on purpose: zero is a value and must keep the extras alive,
    // unlike nullopt. The last row goes through editExtras, which has to provide extras to edit
    // when the movement has none yet.
    return {
        {"attachments",
            [](Transaction& t) {
                t.setAttachments({receipt("a"), receipt("b")});
            },
            [](Transaction& t) { t.setAttachments({}); },
            [](const Transaction& t) { return t.attachments().size() == 2 && t.attachments()[1].originalName == "b"; }},
        {"shares",
            [](Transaction& t) {
                t.setShares({PersonShare {kOther, dec("5")}});
            },
            [](Transaction& t) { t.setShares({}); },
            [](const Transaction& t) { return t.shares().size() == 1 && t.shares()[0].amount == dec("5"); }},
        {"currency", [](Transaction& t) { t.setCurrency("USD"); }, [](Transaction& t) { t.setCurrency(std::nullopt); },
            [](const Transaction& t) { return t.currency() == "USD"; }},
        {"originalAmount", [](Transaction& t) { t.setOriginalAmount(dec("0")); },
            [](Transaction& t) { t.setOriginalAmount(std::nullopt); },
            [](const Transaction& t) { return t.originalAmount() == dec("0"); }},
        {"an appended attachment",
            [](Transaction& t) { t.editExtras([](TransactionExtras& e) { e.attachments.push_back(receipt("c")); }); },
            [](Transaction& t) { t.editExtras([](TransactionExtras& e) { e.attachments.pop_back(); }); },
            [](const Transaction& t) { return t.attachments().size() == 1 && t.attachments()[0].originalName == "c"; }},
    };
}

bool noExtras(const Transaction& t)
{
    // Reads through the getters, which must also work while extras is null.
    return t.attachments().empty() && t.shares().empty() && !t.currency() && !t.originalAmount();
}

} // namespace

TEST(TransactionExtras, EachMemberAloneSetsAndEmptiesBackToNull)
{
    for (const MemberCase& c : memberCases()) {
        SCOPED_TRACE(c.name);
        const Transaction before = plain();
        Transaction t = before;
        c.set(t);
        EXPECT_FALSE(t.extras.isNull());
        EXPECT_TRUE(c.holdsValue(t));
        EXPECT_NE(t, before);
        EXPECT_NE(t.hash(), before.hash());

        c.clear(t);
        // Emptying the last member must bring back null, not leave an empty block behind, so that
        // a movement has one form for "no extras".
        EXPECT_TRUE(t.extras.isNull());
        EXPECT_TRUE(noExtras(t));
        EXPECT_EQ(t, before);
        EXPECT_EQ(t.hash(), before.hash());
    }
}

// Two members set, one cleared: the other stays, and the movement equals one built with it alone.
TEST(TransactionExtras, EqualContentIsEqualWhateverTheHistory)
{
    // Taken once and kept, because the loops tell rows apart by address. The 5 rows give 25
    // ordered pairs; 5 pair a row with itself and 2 pair both attachment rows, leaving 18.
    const auto cases = memberCases();
    for (const MemberCase& kept : cases) {
        for (const MemberCase& dropped : cases) {
            const auto onAttachments
                = [](const MemberCase& c) { return std::string(c.name).find("attachment") != std::string::npos; };
            // Two rows work on the attachment list, so clearing one would also undo or alter the
            // other and the kept value could not be checked.
            if (&kept == &dropped || (onAttachments(kept) && onAttachments(dropped))) {
                continue;
            }
            SCOPED_TRACE(std::string(kept.name) + " kept, " + dropped.name + " dropped");
            Transaction both = plain();
            kept.set(both);
            dropped.set(both);
            dropped.clear(both);
            EXPECT_TRUE(kept.holdsValue(both));

            Transaction alone = plain();
            kept.set(alone);
            EXPECT_EQ(both, alone);
            EXPECT_EQ(both.hash(), alone.hash());
        }
    }

    // The constructor with every extra empty holds none.
    const Transaction built(Uuid::random(), TransactionKind::expense, dec("1"), Instant {}, "spesa", "", {},
        "principale", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt);
    EXPECT_TRUE(built.extras.isNull());
    // Takes over built's id and repeats its other arguments, so that the extras are the only
    // difference between the two.
    const Transaction foreign(built.id, TransactionKind::expense, dec("1"), Instant {}, "spesa", "", {}, "principale",
        std::nullopt, std::nullopt, {}, std::string("USD"), dec("1.1"));
    EXPECT_FALSE(foreign.extras.isNull());
    Transaction later = built;
    // The amount is set before the currency to show that a currency is not needed first and that
    // the order leaves no trace in equality or hash.
    later.setOriginalAmount(dec("1.1"));
    later.setCurrency("USD");
    EXPECT_EQ(later, foreign);
    EXPECT_EQ(later.hash(), foreign.hash());
}

// Copies share the extras until one of them writes; the writer gets its own, the others keep theirs.
TEST(TransactionExtras, CopiesShareUntilAWrite)
{
    Transaction original = plain();
    original.setAttachments({receipt("a")});
    original.setCurrency("CHF");
    // Remembers where the first attachment lives. The address stays the same as long as the block
    // is shared, moved or written in place, and differs in a separate copy.
    const Attachment* const held = &original.attachments()[0];

    Transaction copy = original;
    Transaction assigned = plain();
    assigned = original;
    EXPECT_EQ(&copy.attachments()[0], held);
    EXPECT_EQ(&assigned.attachments()[0], held);

    copy.editExtras([](TransactionExtras& e) { e.attachments.push_back(receipt("b")); });
    // Clears the currency alone: assigned must keep equal attachments, while original keeps its
    // "CHF".
    assigned.setCurrency(std::nullopt);
    EXPECT_EQ(original.attachments().size(), 1u);
    EXPECT_EQ(original.currency(), "CHF");
    EXPECT_EQ(&original.attachments()[0], held);
    EXPECT_EQ(copy.attachments().size(), 2u);
    EXPECT_EQ(copy.currency(), "CHF");
    EXPECT_EQ(assigned.attachments(), original.attachments());
    EXPECT_FALSE(assigned.currency());
    EXPECT_NE(copy, original);
    EXPECT_NE(assigned, original);

    // Once the copies are gone the original is sole owner again and writes in place.
    copy = plain();
    assigned = Transaction();
    // Changes the currency, which leaves the attachment list alone, so a new address afterwards
    // could only mean that the whole block had been copied.
    original.setCurrency("EUR");
    EXPECT_EQ(&original.attachments()[0], held);

    // Moving hands the extras over; self-assignment keeps them.
    Transaction moved = std::move(original);
    EXPECT_EQ(&moved.attachments()[0], held);
    Transaction& alias = moved;
    // Self-assignment must not let go of the block before taking it again, or the attachments
    // would be lost.
    moved = alias;
    EXPECT_EQ(&moved.attachments()[0], held);
    EXPECT_EQ(moved.currency(), "EUR");
    Transaction target = plain();
    // Gives the target extras of its own, which the move has to replace: the shares must be gone
    // afterwards, not merged with the incoming attachments.
    target.setShares({PersonShare {Uuid::random(), dec("1")}});
    target = std::move(moved);
    EXPECT_EQ(&target.attachments()[0], held);
    EXPECT_TRUE(target.shares().empty());
}

// A change that throws half way leaves a movement that still reads, compares and drops as usual.
TEST(TransactionExtras, AThrowingChangeLeavesAConsistentMovement)
{
    Transaction t = plain();
    t.setAttachments({receipt("a")});
    const Transaction shared = t;
    // The attachment is cleared before the throw and this change is not rolled back. As nothing
    // else was set, the extras must become null even when the edit ends by exception. The other
    // copy keeps its attachment, because the edit ran on a block of t's own.
    EXPECT_THROW(t.editExtras([](TransactionExtras& e) {
        e.attachments.clear();
        throw std::runtime_error("disk full");
    }),
        std::runtime_error);
    EXPECT_TRUE(t.extras.isNull());
    EXPECT_EQ(t, plain());
    EXPECT_EQ(shared.attachments().size(), 1u);
}

// The blocks of a book are shared between threads: copies are made and dropped everywhere at once while a
// copy of its own is changed. Every count must come back, so the original writes in place at the end.
TEST(TransactionExtras, CopiesMadeAndDroppedOnManyThreads)
{
    Transaction original = plain();
    original.setShares({PersonShare {Uuid::random(), dec("7")}});
    const PersonShare* const held = &original.shares()[0];

    std::vector<std::thread> threads;
    for (int n = 0; n < 4; ++n) {
        // n is captured by value because the loop changes it. original is captured by reference,
        // is only read by the threads, and outlives them because they are joined below.
        threads.emplace_back([&original, n] {
            for (int i = 0; i < 2000; ++i) {
                Transaction copy = original;
                // One pass adds four holders of the original's block: copy and the three elements.
                std::vector<Transaction> more(3, copy);
                // n runs from 0 to 3, so each thread writes on 200 of its 2000 passes. Writing to
                // more[1] and emptying more[2] must not change more[0], which is read next and has
                // to show 7.
                if (i % 10 == n) {
                    more[1].setCurrency("USD");
                    more[2].setShares({});
                }
                if (more[0].shares()[0].amount != dec("7") || more[2].hash() == 0) {
                    ADD_FAILURE() << "a copy read the wrong value";
                }
            }
        });
    }
    for (std::thread& t : threads) {
        // Joining first means that no copy is left and no thread reads while the original is
        // written below.
        t.join();
    }
    EXPECT_FALSE(original.currency());
    // A release missed by any thread would leave the count too high; this write would then copy
    // the block and the shares would move to another address.
    original.setCurrency("USD");
    EXPECT_EQ(&original.shares()[0], held);
}

// The fast reader and the complete decoder give a movement without extras none, whether the keys are
// absent, null or empty, and build them for one that has them.
TEST(TransactionExtras, DecodersHoldExtrasOnlyForMovementsThatHaveThem)
{
    // The movement's object stays open here: a row adds its further keys and "}]}" closes the
    // movement, the list and the book.
    const std::string start = R"({"id": "0A000000-0000-4000-8000-000000000000", "kind": "expense",
        "amount": "12.5", "date": "2024-03-05T11:00:00Z", "category": "spesa")";
    // The last row repeats a key: "currency" is first "USD" and then null. The later one wins, so
    // the extras must end up null although a value was read on the way.
    const struct {
        const char* rest;
        bool held;
    } cases[] = {
        {"", false},
        {R"(, "attachments": [])", false},
        {R"(, "attachments": null, "shares": null, "currency": null, "originalAmount": null)", false},
        {R"(, "attachments": [], "shares": [])", false},
        {R"(, "currency": "USD")", true},
        {R"(, "originalAmount": "3")", true},
        {R"(, "shares": [{"personID": "0C000000-0000-4000-8000-000000000000", "amount": "2"}])", true},
        {R"(, "attachments": [{"id": "0C000000-0000-4000-8000-000000000000", "originalName": "a",
            "storedName": "b", "byteCount": 1, "addedAt": "2024-03-05T11:00:00Z"}])",
            true},
        {R"(, "currency": "USD", "currency": null)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        const std::string text = R"({"version": 7, "transactions": [)" + start + c.rest + "}]}";
        const LedgerData fast = ledgerfile::decode(text);
        const LedgerData complete = ledgerfile::decodeWithDom(text);
        // The size is asserted before begin() is dereferenced, which would be undefined on an
        // empty list.
        ASSERT_EQ(fast.transactions.size(), 1u);
        ASSERT_EQ(complete.transactions.size(), 1u);
        const Transaction& a = *fast.transactions.begin();
        const Transaction& b = *complete.transactions.begin();
        EXPECT_EQ(a.extras.isNull(), !c.held);
        EXPECT_EQ(b.extras.isNull(), !c.held);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.hash(), b.hash());
        // Encoding and decoding once more must not create extras for a movement that had none.
        EXPECT_EQ(Transaction::decode(a.encode()).extras.isNull(), !c.held);
    }

    // The layout this program writes, read in slices.
    LedgerData book;
    Transaction foreign = plain();
    // plain() returns a fixed id, so this one needs another: the loop below uses the id to tell
    // which movement should have no extras.
    foreign.id = Uuid::random();
    foreign.setCurrency("USD");
    book.transactions.push_back(plain());
    book.transactions.push_back(foreign);
    const auto sliced = ledgerfile::decodeInSlices(ledgerfile::encode(book), 0);
    // The result may be empty, so it is asserted before use.
    ASSERT_TRUE(sliced);
    ASSERT_EQ(sliced->transactions.size(), 2u);
    for (const Transaction& t : sliced->transactions) {
        EXPECT_EQ(t.extras.isNull(), t.id == plain().id);
    }
}
