/*
 * Follows a draft from typed text to a stored movement and back. makeTransaction parses the amount
 * text and returns nothing when it cannot be used; otherwise it moves the date to noon, trims the
 * note and leaves out what does not fit the kind. In the other direction a draft is built from a
 * stored movement, with amounts written in the style of a locale. A fixed Europe/Rome calendar
 * keeps the dates independent of the machine's time zone.
 */
#include "core/transaction_draft.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Dereferences without a check, so it may be given valid literals only.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}
const Calendar& rome()
{
    // Looked up on the first call and kept for the rest of the run, so the returned reference
    // stays valid.
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

TransactionDraft newExpense()
{
    // 23:30 is far from noon and close to midnight, so a wrong hour or a slip to the next day
    // would show in the results.
    return TransactionDraft(TransactionKind::expense, rome().date(2026, 3, 14, 23, 30), "ristoranti", "principale");
}

} // namespace

TEST(TransactionDraft, NewDraftIsEmptyAndUnique)
{
    const TransactionDraft a = newExpense();
    EXPECT_TRUE(a.isNew());
    EXPECT_TRUE(a.amountText.empty());
    EXPECT_TRUE(a.note.empty());
    EXPECT_FALSE(a.isTransfer());
    EXPECT_FALSE(a.recurringRuleID());
    EXPECT_FALSE(a.currency);
    // The same arguments give unequal drafts, because a new draft gets something of its own, such
    // as its id.
    EXPECT_NE(a, newExpense());
}

TEST(TransactionDraft, AmountTexts)
{
    struct Case {
        const char* text;
        std::optional<const char*> amount;
    };
    // A comma or a dot can mark the decimals; in " 1.234,5 €" the dot groups thousands and the
    // comma marks decimals. Zero, negative amounts and trailing letters yield no movement.
    for (const Case& c : {Case {"12,50", "12.5"}, Case {"12.50", "12.5"}, Case {" 1.234,5 €", "1234.5"},
             Case {"", std::nullopt}, Case {"0", std::nullopt}, Case {"0,00", std::nullopt},
             Case {"12abc", std::nullopt}, Case {"-5", std::nullopt}}) {
        TransactionDraft draft = newExpense();
        draft.amountText = c.text;
        const auto made = draft.makeTransaction(rome());
        if (c.amount) {
            ASSERT_TRUE(made) << c.text;
            EXPECT_EQ(made->amount, dec(*c.amount)) << c.text;
        } else {
            EXPECT_FALSE(made) << c.text;
            EXPECT_FALSE(draft.parsedAmount()) << c.text;
        }
    }
}

TEST(TransactionDraft, MakesTheMovementItDescribes)
{
    TransactionDraft draft = newExpense();
    draft.amountText = "30";
    draft.note = "  Cena con Giulia \n";
    draft.shares = {PersonShare {Uuid::random(), dec("10")}};
    const Transaction expense = *draft.makeTransaction(rome());
    EXPECT_EQ(expense.id, draft.id());
    EXPECT_EQ(expense.date, rome().date(2026, 3, 14, 12, 0));
    EXPECT_EQ(expense.note, "Cena con Giulia");
    EXPECT_EQ(expense.shares(), draft.shares);
    EXPECT_EQ(expense.categoryID, "ristoranti");

    // On this day Rome jumps from 02:00 to 03:00, so midnight plus twelve hours would be 13:00.
    // Noon has to be set as a wall-clock time.
    draft.date = rome().date(2026, 3, 29, 0, 10); // the day the clocks change
    EXPECT_EQ(draft.makeTransaction(rome())->date, rome().date(2026, 3, 29, 12, 0));

    // The draft still carries its share, but an income is made without it, and so is the transfer
    // below.
    draft.kind = TransactionKind::income;
    EXPECT_TRUE(draft.makeTransaction(rome())->shares().empty());

    // A destination account makes the movement a transfer: the chosen "ristoranti" gives way to
    // "giroconto" while the kind stays expense.
    draft.kind = TransactionKind::expense;
    draft.transferToAccountID = "conto-carta";
    const Transaction transfer = *draft.makeTransaction(rome());
    EXPECT_EQ(transfer.kind, TransactionKind::expense);
    EXPECT_EQ(transfer.categoryID, "giroconto");
    EXPECT_TRUE(transfer.shares().empty());
    EXPECT_EQ(transfer.transferToAccountID, "conto-carta");
}

TEST(TransactionDraft, Currencies)
{
    TransactionDraft draft = newExpense();
    draft.amountText = "10";
    // With EUR both the currency and the original amount are dropped, although "11" was typed.
    // With USD the same text is kept.
    draft.currency = "EUR";
    draft.originalAmountText = "11";
    Transaction t = *draft.makeTransaction(rome());
    EXPECT_FALSE(t.currency());
    EXPECT_FALSE(t.originalAmount());

    draft.currency = "USD";
    t = *draft.makeTransaction(rome());
    EXPECT_EQ(t.currency(), "USD");
    EXPECT_EQ(t.originalAmount(), dec("11"));

    draft.originalAmountText = "";
    t = *draft.makeTransaction(rome());
    EXPECT_EQ(t.currency(), "USD");
    EXPECT_FALSE(t.originalAmount());

    draft.originalAmountText = "0";
    EXPECT_EQ(draft.makeTransaction(rome())->originalAmount(), Decimal(0)); // not required above zero
}

TEST(TransactionDraft, RoundTripOfAStoredMovement)
{
    Transaction stored;
    stored.id = Uuid::random();
    stored.kind = TransactionKind::expense;
    stored.amount = dec("1234.5");
    stored.date = rome().date(2026, 3, 14, 12, 0);
    stored.categoryID = "casa";
    stored.note = "IKEA";
    stored.accountID = "conto-carta";
    stored.recurringRuleID = Uuid::random();
    stored.setCurrency("CHF");
    stored.setOriginalAmount(dec("1190.125"));

    // The text has two decimals, the locale's separator and no thousands grouping, so 1234.5
    // becomes "1234,50".
    const TransactionDraft italian(stored, "it_IT");
    EXPECT_FALSE(italian.isNew());
    EXPECT_EQ(italian.amountText, "1234,50");
    EXPECT_EQ(italian.originalAmountText, "1190,12"); // half to even
    EXPECT_EQ(italian.recurringRuleID(), stored.recurringRuleID);
    EXPECT_EQ(TransactionDraft(stored, "en_US").amountText, "1234.50");
    EXPECT_EQ(italian, TransactionDraft(stored, "it_IT"));

    // Draft text holds two decimals, so 1190.125 could not come back exactly. An amount that fits
    // makes full equality possible.
    stored.setOriginalAmount(dec("1190.12"));
    const TransactionDraft again(stored, "it_IT");
    EXPECT_EQ(again.makeTransaction(rome()), stored);

    // Times other than noon and padded notes are not preserved: passing this movement through a
    // draft gives 12:00 and "IKEA".
    stored.date = rome().date(2026, 3, 14, 18, 0);
    stored.note = "IKEA ";
    const Transaction back = *TransactionDraft(stored, "en_US").makeTransaction(rome());
    EXPECT_EQ(back.date, rome().date(2026, 3, 14, 12, 0));
    EXPECT_EQ(back.note, "IKEA");
}

TEST(TransactionDraft, AmountTextFormatting)
{
    // Ties go to the even digit: 0.005 lies between 0.00 and 0.01 and becomes 0.00, while 0.015
    // becomes 0.02.
    EXPECT_EQ(draftAmountText(dec("0.005"), ","), "0,00");
    EXPECT_EQ(draftAmountText(dec("0.015"), ","), "0,02");
    EXPECT_EQ(draftAmountText(dec("7"), "."), "7.00");
    EXPECT_EQ(draftAmountText(dec("1000000.1"), "."), "1000000.10");
}
