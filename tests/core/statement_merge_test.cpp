#include "core/statement_merge.h"

#include "tests/core/insights_support.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

Ledger twoAccounts()
{
    Ledger ledger;
    ledger.accounts.push_back(account("conto-A", "Conto A"));
    ledger.accounts.push_back(account("conto-B", "Conto B"));
    return ledger;
}

ImportResult merge(Ledger& ledger, const std::vector<Transaction>& rows, bool pair = false)
{
    const ImportResult result = importTransactions(ledger, rows, rome(), pair);
    EXPECT_EQ(result.total(), rows.size());
    return result;
}

} // namespace

TEST(StatementMerge, DuplicateKeyIsDayKindAmountLowerCasedNoteAndAccount)
{
    Ledger ledger = twoAccounts();
    const Transaction held = expense("12.50", day(2026, 3, 5, 9), "Pagamento POS Caffè Città", "spesa", "conto-A");
    ledger.transactions.push_back(held);

    struct Case {
        const char* name;
        Transaction row;
        bool duplicate;
    };
    auto variant = [&](auto change) {
        Transaction t = expense("12.5", day(2026, 3, 5, 23, 59), "PAGAMENTO POS CAFFÈ CITTÀ", "casa", "conto-A");
        change(t);
        return t;
    };
    const std::vector<Case> cases = {
        {"same line, other time, category, case and scale", variant([](Transaction&) {}), true},
        {"twelve digits after the point", variant([](Transaction& t) { t.amount = dec("12.500000000000"); }), true},
        {"a day later", variant([](Transaction& t) { t.date = day(2026, 3, 6, 0); }), false},
        {"other account", variant([](Transaction& t) { t.accountID = "conto-B"; }), false},
        {"other amount", variant([](Transaction& t) { t.amount = dec("12.51"); }), false},
        {"other kind", variant([](Transaction& t) {
             t.kind = TransactionKind::income;
             t.categoryID = "altre-entrate";
         }),
            false},
        {"trailing space", variant([](Transaction& t) { t.note = t.note.str() + " "; }), false},
        {"accents are not folded", variant([](Transaction& t) { t.note = "pagamento pos caffe citta"; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger copy = ledger;
        const ImportResult result = merge(copy, {c.row});
        EXPECT_EQ(result.duplicates, c.duplicate ? 1u : 0u);
        EXPECT_EQ(result.added, c.duplicate ? 0u : 1u);
        EXPECT_EQ(DuplicateKey::of(c.row, rome()) == DuplicateKey::of(held, rome()), c.duplicate);
    }
    EXPECT_EQ(DuplicateKey::of(held, rome()).note, "pagamento pos caffè città");
    EXPECT_EQ(lowercasedWithoutLocale("ΣΟΥΠΕΡ МАГАЗИН Ä"), "σουπερ магазин ä");
}

TEST(StatementMerge, NotesMatchLowerCasedBytewiseOrThroughUnicode)
{
    struct Case {
        const char* name;
        const char* held;
        const char* row;
        bool duplicate;
    };
    const std::vector<Case> cases = {
        {"ASCII in other case", "Spesa COOP Milano", "SPESA coop milano", true},
        {"ASCII one letter apart", "Spesa COOP Milano", "spesa coop milana", false},
        {"only letters change case", "BAR@CENTRALE", "bar`centrale", false},
        {"the Kelvin sign lowers to k, held", "\u212Aiosk", "KIOSK", true},
        {"the Kelvin sign lowers to k, row", "kiosk", "\u212AIOSK", true},
        {"an accent against ASCII", "caffe", "CAFF\u00C9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        ledger.transactions.push_back(expense("3.20", day(2026, 3, 5, 8), c.held));
        const ImportResult result = merge(ledger, {expense("3.2", day(2026, 3, 5, 19), c.row)});
        EXPECT_EQ(result.duplicates, c.duplicate ? 1u : 0u);
    }
}

TEST(StatementMerge, RowsOfOneImportAreNeverDuplicatesOfEachOther)
{
    Ledger ledger;
    const Transaction row = expense("9.99", day(2026, 3, 5), "NETFLIX");
    Transaction twin = row;
    twin.id = Uuid::random();
    EXPECT_EQ(merge(ledger, {row, twin}), (ImportResult {0, 2, 0, 0}));
    // Merged again, both are now duplicates of the book.
    Transaction again = row;
    again.id = Uuid::random();
    EXPECT_EQ(merge(ledger, {again}), (ImportResult {0, 0, 1, 0}));
}

TEST(StatementMerge, RefusedRowsAreCountedAsInvalid)
{
    Ledger ledger;
    const Transaction held = expense("5", day(2026, 3, 1), "held");
    ledger.transactions.push_back(held);
    Transaction sameID = expense("6", day(2026, 3, 2), "other");
    sameID.id = held.id;
    Transaction zero = expense("0", day(2026, 3, 2), "zero");
    Transaction wrongKind = expense("3", day(2026, 3, 2), "kind", "stipendio");
    Transaction noAccount = expense("3", day(2026, 3, 2), "account", "spesa", "conto-X");
    const Transaction good = expense("7", day(2026, 3, 2), "good");
    Transaction goodAgain = expense("8", day(2026, 3, 2), "good again");
    goodAgain.id = good.id; // an id added earlier in the same import
    EXPECT_EQ(merge(ledger, {sameID, zero, wrongKind, noAccount, good, goodAgain}), (ImportResult {0, 1, 0, 5}));
    ASSERT_EQ(ledger.transactions.size(), 2u);
    EXPECT_EQ(ledger.transactions[1], good);
}

TEST(StatementMerge, AnIncomeRowTurnsTheBookExpenseIntoATransfer)
{
    Ledger ledger = twoAccounts();
    const Transaction out = expense("500", day(2026, 3, 1), "BONIFICO A CONTO B", "altre-uscite", "conto-A");
    ledger.transactions.push_back(out);
    const Transaction in = income("500", day(2026, 3, 3), "BONIFICO DA CONTO A", "altre-entrate", "conto-B");

    Ledger unpaired = ledger;
    EXPECT_EQ(merge(unpaired, {in}, false), (ImportResult {0, 1, 0, 0}));

    EXPECT_EQ(merge(ledger, {in}, true), (ImportResult {1, 0, 0, 0}));
    ASSERT_EQ(ledger.transactions.size(), 1u);
    Transaction expected = out;
    expected.transferToAccountID = "conto-B";
    expected.categoryID = "giroconto";
    EXPECT_EQ(ledger.transactions[0], expected);
    ledger.validate(ledger.transactions[0]);
}

TEST(StatementMerge, AnExpenseRowTurnsTheBookIncomeIntoATransferFromTheRowsAccount)
{
    Ledger ledger = twoAccounts();
    Transaction in = income("500", day(2026, 3, 3), "BONIFICO DA CONTO A", "altre-entrate", "conto-B");
    in.recurringRuleID = Uuid::random();
    ledger.transactions.push_back(in);
    const Transaction out = expense("500", day(2026, 3, 1), "BONIFICO A CONTO B", "spesa", "conto-A");

    EXPECT_EQ(merge(ledger, {out}, true), (ImportResult {1, 0, 0, 0}));
    Transaction expected = in; // id, date, note and rule of the income stay
    expected.kind = TransactionKind::expense;
    expected.accountID = "conto-A";
    expected.transferToAccountID = "conto-B";
    expected.categoryID = "giroconto";
    EXPECT_EQ(ledger.transactions[0], expected);
}

TEST(StatementMerge, PairingWindowAndCandidates)
{
    struct Case {
        const char* name;
        Instant rowDate;
        const char* rowAccount;
        bool rowIsIncome;
        bool pairs;
    };
    const Instant held = day(2026, 3, 10, 12);
    const std::vector<Case> cases = {
        {"three days later to the second", held + std::chrono::seconds(259'200), "conto-B", true, true},
        {"three days earlier to the second", held - std::chrono::seconds(259'200), "conto-B", true, true},
        {"one second more", held + std::chrono::seconds(259'201), "conto-B", true, false},
        {"same kind", held, "conto-B", false, false},
        {"same account", held, "conto-A", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger = twoAccounts();
        ledger.transactions.push_back(expense("80", held, "X", "altre-uscite", "conto-A"));
        const Transaction row = c.rowIsIncome ? income("80", c.rowDate, "Y", "altre-entrate", c.rowAccount)
                                              : expense("80", c.rowDate, "Y", "altre-uscite", c.rowAccount);
        const ImportResult result = merge(ledger, {row}, true);
        EXPECT_EQ(result.transfers, c.pairs ? 1u : 0u);
        EXPECT_EQ(result.added, c.pairs ? 0u : 1u);
    }
}

TEST(StatementMerge, TheLowestPositionPairsAndATransferIsNeverChosenAgain)
{
    Ledger ledger = twoAccounts();
    const Transaction first = expense("40", day(2026, 3, 2), "first", "altre-uscite", "conto-A");
    const Transaction second = expense("40.00", day(2026, 3, 1), "second", "altre-uscite", "conto-A");
    ledger.transactions.push_back(first);
    ledger.transactions.push_back(second);
    const Transaction in1 = income("40", day(2026, 3, 2), "in one", "altre-entrate", "conto-B");
    const Transaction in2 = income("40", day(2026, 3, 2), "in two", "altre-entrate", "conto-B");
    const Transaction in3 = income("40", day(2026, 3, 2), "in three", "altre-entrate", "conto-B");
    // A row added in this import can be the partner of a later row.
    const Transaction outLater = expense("40", day(2026, 3, 3), "out later", "altre-uscite", "principale");
    EXPECT_EQ(merge(ledger, {in1, in2, in3, outLater}, true), (ImportResult {3, 1, 0, 0}));
    ASSERT_EQ(ledger.transactions.size(), 3u);
    EXPECT_EQ(ledger.transactions[0].transferToAccountID, "conto-B");
    EXPECT_EQ(ledger.transactions[1].transferToAccountID, "conto-B");
    const Transaction& added = ledger.transactions[2];
    EXPECT_EQ(added.id, in3.id);
    EXPECT_EQ(added.accountID, "principale");
    EXPECT_EQ(added.transferToAccountID, "conto-B");
    for (const auto& t : ledger.transactions) {
        ledger.validate(t);
    }
}

TEST(StatementMerge, DuplicateKeysStayThoseOfTheBookBeforePairing)
{
    Ledger ledger = twoAccounts();
    const Transaction out = expense("25", day(2026, 3, 1), "STATEMENT LINE", "altre-uscite", "conto-A");
    ledger.transactions.push_back(out);
    const Transaction in = income("25", day(2026, 3, 1), "mirror", "altre-entrate", "conto-B");
    Transaction sameLine = out;
    sameLine.id = Uuid::random();
    // The held expense is a transfer by the time the second row arrives; its old key still counts.
    EXPECT_EQ(merge(ledger, {in, sameLine}, true), (ImportResult {1, 0, 1, 0}));
    // A row that carries a destination itself is never paired.
    const Transaction moved = transfer("25", day(2026, 3, 2), "move", "conto-B", "conto-A");
    Ledger copy = ledger;
    copy.transactions.push_back(income("25", day(2026, 3, 2), "in A", "altre-entrate", "conto-A"));
    EXPECT_EQ(merge(copy, {moved}, true), (ImportResult {0, 1, 0, 0}));
}

TEST(StatementMerge, ATransferOfTheBookIsNeverAPartner)
{
    Ledger ledger = twoAccounts();
    const Transaction held = transfer("60", day(2026, 3, 1), "giro", "conto-A", "principale");
    ledger.transactions.push_back(held);
    const Transaction in = income("60", day(2026, 3, 1), "in", "altre-entrate", "conto-B");
    EXPECT_EQ(merge(ledger, {in}, true), (ImportResult {0, 1, 0, 0}));
    EXPECT_EQ(ledger.transactions[0], held);
}
