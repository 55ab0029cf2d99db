/*
 * Checks the functions that add, rename and delete a ledger's custom categories, count what uses
 * them and set budgets. The functions work directly on a Ledger, so a copy taken before a call
 * serves as a snapshot to compare with afterwards. Refusals arrive as CategoryError or
 * LedgerError; a helper turns them into text, so that one comparison covers success, the class of
 * the error and its Italian message.
 */
#include "core/custom_categories.h"

#include <functional>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// Gives "ok" or the class name followed by the message, so the right words in the wrong class
// still fail. An exception of an unrelated type passes through and fails the test.
std::string outcome(const std::function<void()>& action)
{
    try {
        action();
        return "ok";
    } catch (const CategoryError& e) {
        return std::string("CategoryError: ") + e.what();
    } catch (const LedgerError& e) {
        return std::string("LedgerError: ") + e.what();
    }
}

// These carry the prefix that outcome puts before the message, so they can be compared with its
// result directly.
const std::string kEmpty = "CategoryError: Scrivi un nome per la categoria.";
const std::string kTooLong = "CategoryError: Il nome della categoria è troppo lungo (massimo 40 caratteri).";
const std::string kDuplicate = "CategoryError: Esiste già una categoria con questo nome.";
const std::string kNotCustom = "CategoryError: Le categorie predefinite non si possono modificare.";

} // namespace

TEST(CustomCategories, AddTrimsAndMakesACustomId)
{
    Ledger ledger;
    const auto made = addCustomCategory(ledger, "  Palestra  ", "figure.run", TransactionKind::expense);
    EXPECT_EQ(made.name, "Palestra");
    EXPECT_TRUE(made.isCustom());
    EXPECT_EQ(made.kind, TransactionKind::expense);
    ASSERT_EQ(ledger.customCategories.size(), 1u);
    EXPECT_EQ(ledger.customCategories[0], made);
    // The new category is found by id through the ledger, just as it was returned.
    EXPECT_EQ(ledger.category(made.id), made);
}

TEST(CustomCategories, NameRules)
{
    struct Case {
        // Only a pointer is kept, so the strings built below must be named variables that outlive
        // the table.
        const char* name;
        TransactionKind kind;
        std::string expected;
    };
    const std::string forty(40, 'a');
    // Forty characters but 120 bytes: accepted only if the limit counts characters.
    const std::string fortyAccented = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) {
            s += "e\xCC\x81"; // e + combining acute: one character each
        }
        return s;
    }();
    const std::string fortyOne(41, 'a');
    // A name is a duplicate when a category of the same kind, built-in or custom, has it once case
    // and accents are ignored. So "CASA" is refused as an expense while "Casa" passes as an
    // income. Blanks are trimmed only at the ends: the double space in "Ristoranti  e bar" makes
    // it a different name.
    const std::vector<Case> cases {
        {"   \n ", TransactionKind::expense, kEmpty},
        {"", TransactionKind::expense, kEmpty},
        {forty.c_str(), TransactionKind::expense, "ok"},
        {fortyAccented.c_str(), TransactionKind::expense, "ok"},
        {fortyOne.c_str(), TransactionKind::expense, kTooLong},
        {"casa", TransactionKind::expense, kDuplicate},
        {"CASA", TransactionKind::expense, kDuplicate},
        {"Casa", TransactionKind::income, "ok"},
        {"indennita di disoccupazione", TransactionKind::income, kDuplicate}, // diacritics ignored
        {"Giroconto", TransactionKind::expense, "ok"}, // the pseudo-category takes no part
        {"Ristoranti  e bar", TransactionKind::expense, "ok"}, // inner spaces count
        {"Palestra", TransactionKind::expense, kDuplicate},
        {"palestra", TransactionKind::income, "ok"},
    };
    for (const Case& c : cases) {
        // A new ledger for each case, so that an accepted name cannot turn a later one into a
        // duplicate. "Palestra" is there from the start for the last two cases.
        Ledger ledger;
        addCustomCategory(ledger, "Palestra", "figure.run", TransactionKind::expense);
        const Ledger before = ledger;
        const auto result = outcome([&] { addCustomCategory(ledger, c.name, "tag", c.kind); });
        EXPECT_EQ(result, c.expected) << c.name;
        // A refused name must leave no trace in the ledger.
        if (result != "ok") {
            EXPECT_EQ(ledger, before) << c.name;
        }
    }
}

TEST(CustomCategories, UpdateKeepsIdKindAndPlace)
{
    Ledger ledger;
    const auto gym = addCustomCategory(ledger, "Palestra", "figure.run", TransactionKind::expense);
    const auto pets = addCustomCategory(ledger, "Animali", "pawprint", TransactionKind::expense);

    // A category is not its own duplicate: changing only the case, or an accent as below, is
    // allowed.
    EXPECT_EQ(outcome([&] { updateCustomCategory(ledger, gym.id, "PALESTRA", "star"); }), "ok");
    // Id, kind and position stay; only the name and the tag are replaced.
    EXPECT_EQ(ledger.customCategories[0], (TransactionCategory {gym.id, "PALESTRA", "star", TransactionKind::expense}));
    EXPECT_EQ(outcome([&] { updateCustomCategory(ledger, gym.id, " Palèstra ", "star"); }), "ok");
    EXPECT_EQ(ledger.customCategories[0].name, "Palèstra");

    // "animali" clashes with the other custom category, and "Svago" below with a built-in one.
    EXPECT_EQ(outcome([&] { updateCustomCategory(ledger, gym.id, "animali", "star"); }), kDuplicate);
    EXPECT_EQ(outcome([&] { updateCustomCategory(ledger, gym.id, "Svago", "star"); }), kDuplicate);
    EXPECT_EQ(outcome([&] { updateCustomCategory(ledger, gym.id, " ", "star"); }), kEmpty);
    // Neither the accepted nor the refused updates touched the neighbour.
    EXPECT_EQ(ledger.customCategories[1], pets);

    // A built-in id, the pseudo-category and an id that does not exist are all refused with the
    // same error, by update and delete alike.
    for (const char* id : {"spesa", "giroconto", "custom-nowhere"}) {
        EXPECT_EQ(outcome([&] { updateCustomCategory(ledger, id, "Nuovo", "tag"); }), kNotCustom) << id;
        EXPECT_EQ(outcome([&] { deleteCustomCategory(ledger, id); }), kNotCustom) << id;
    }
}

TEST(CustomCategories, DeleteMovesMovementsAndDropsTheBudget)
{
    Ledger ledger;
    const auto refunds = addCustomCategory(ledger, "Rimborsi", "banknote", TransactionKind::income);
    const auto gym = addCustomCategory(ledger, "Palestra", "figure.run", TransactionKind::expense);
    // Gives the category a budget, which must go when the category is deleted at the end.
    setBudget(ledger, dec("50"), gym.id);
    for (int i = 0; i < 3; ++i) {
        Transaction t;
        t.id = Uuid::random();
        t.kind = TransactionKind::income;
        t.amount = dec("10");
        t.categoryID = refunds.id;
        ledger.addTransaction(t);
    }
    Transaction other;
    other.id = Uuid::random();
    other.amount = dec("5");
    other.categoryID = gym.id;
    ledger.addTransaction(other);
    // Only the category is set, as that is all the counting and the move look at here.
    RecurringRule rule;
    rule.categoryID = refunds.id;
    ledger.recurringRules.push_back(rule);
    RecurringRule rent;
    rent.categoryID = "casa";
    ledger.recurringRules.push_back(rent);
    EXPECT_EQ(recurringRuleCount(ledger, refunds.id), 1u);
    EXPECT_EQ(recurringRuleCount(ledger, gym.id), 0u);
    const Ledger before = ledger;

    // The result is the number of movements that were moved, here the three refunds; the rule is
    // not counted.
    EXPECT_EQ(deleteCustomCategory(ledger, refunds.id), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The refunds category is an income, so its movements go to the income fallback. The
        // expense category deleted further down sends its movement to "altre-uscite".
        EXPECT_EQ(ledger.transactions[i].categoryID, "altre-entrate");
    }
    // Movements of other categories keep theirs.
    EXPECT_EQ(ledger.transactions[3].categoryID, gym.id);
    // Its rule follows the movements, so later occurrences still post; other rules stay.
    EXPECT_EQ(ledger.recurringRules[0].categoryID, "altre-entrate");
    EXPECT_EQ(ledger.recurringRules[1].categoryID, "casa");
    ASSERT_EQ(ledger.customCategories.size(), 1u);
    EXPECT_EQ(before.transactions[0].categoryID, refunds.id); // the copy is untouched

    EXPECT_EQ(deleteCustomCategory(ledger, gym.id), 1u);
    EXPECT_EQ(ledger.transactions[3].categoryID, "altre-uscite");
    // The budget is removed with its category, so no entry is left under an id that no longer
    // exists.
    EXPECT_TRUE(ledger.budgets.empty());
    EXPECT_TRUE(ledger.customCategories.empty());
}

TEST(CustomCategories, CountsOfEveryCategoryInOnePass)
{
    Ledger ledger;
    const auto gym = addCustomCategory(ledger, "Palestra", "figure.run", TransactionKind::expense);
    // Three movements in "spesa", not all next to each other, and one in each of the others, the
    // pseudo-category included.
    const char* categories[] = {"spesa", "spesa", gym.id.c_str(), "giroconto", "stipendio", "spesa"};
    for (const char* category : categories) {
        Transaction t;
        t.id = Uuid::random();
        t.amount = dec("1");
        t.categoryID = category;
        ledger.transactions.push_back(t);
    }
    const auto counts = transactionCountsByCategory(ledger);
    // The single pass must agree with the ledger's own count for every category, where an absent
    // key stands for zero.
    for (const auto& c : ledger.allCategories()) {
        const auto found = counts.find(c.id);
        EXPECT_EQ(found == counts.end() ? 0u : found->second, ledger.transactionCount(c.id)) << c.id;
    }
    EXPECT_EQ(counts.at("spesa"), 3u);
    EXPECT_EQ(counts.at(gym.id), 1u);
    // A category without movements has no entry at all, so callers must look it up with find and
    // not with at.
    EXPECT_FALSE(counts.contains("casa"));
}

TEST(Budgets, SetReplaceAndRemove)
{
    Ledger ledger;
    setBudget(ledger, dec("300"), "spesa");
    // Setting a budget again replaces the old amount; it does not add to it.
    setBudget(ledger, dec("350.50"), "spesa");
    EXPECT_EQ(ledger.budgets.at("spesa"), dec("350.5"));
    // Zero removes the budget. So do an empty value and a negative amount, as the lines below
    // show.
    setBudget(ledger, dec("0"), "spesa");
    EXPECT_FALSE(ledger.budgets.contains("spesa"));
    setBudget(ledger, dec("10"), "casa");
    setBudget(ledger, std::nullopt, "casa");
    setBudget(ledger, dec("-3"), "svago");
    EXPECT_TRUE(ledger.budgets.empty());
    // The pseudo-category does accept a budget, unlike the income category below.
    setBudget(ledger, dec("20"), "giroconto");
    EXPECT_EQ(ledger.budgets.size(), 1u);

    EXPECT_EQ(outcome([&] { setBudget(ledger, dec("10"), "stipendio"); }),
        "LedgerError: Il budget si imposta solo sulle categorie di uscita.");
    EXPECT_EQ(
        outcome([&] { setBudget(ledger, dec("10"), "nowhere"); }), "LedgerError: La categoria «nowhere» non esiste.");
    // The category is checked even when the call would only remove a budget.
    EXPECT_EQ(outcome([&] { setBudget(ledger, std::nullopt, "nowhere"); }),
        "LedgerError: La categoria «nowhere» non esiste.");
}
