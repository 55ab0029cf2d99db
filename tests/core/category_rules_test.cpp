/*
 * Tests that a ledger's category rules, each pairing a text pattern with a category ID, pick the
 * right category for a transaction note. Matching is checked first, then the choice of the winning
 * rule, then what applying rules changes in one transaction and in a whole ledger, and last the
 * editing of the list. Order in the list decides the winner, so many checks build a list, change
 * its order or content and ask again. Each test builds its own Ledger, so no state passes between
 * them; the built-in category IDs such as "spesa" need no setup.
 */
#include "core/category_rules.h"
#include "core/custom_categories.h"
#include "core/text.h"
#include "tests/core/insights_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Every call draws a new ID, so two rules with the same pattern and category still count as
// different rules when saved, moved or deleted by ID.
CategoryRule rule(const char* pattern, const char* categoryID)
{
    return CategoryRule {Uuid::random(), pattern, categoryID};
}

// Keeps list order, so one comparison checks the content, the trimming and the position of the
// rules together.
std::vector<std::string> patterns(const Ledger& ledger)
{
    std::vector<std::string> out;
    for (const auto& r : ledger.categoryRules) {
        out.push_back(r.pattern);
    }
    return out;
}

} // namespace

// One table for every path: the rule's own test, the prepared matcher and the general folding
// search without the ASCII shortcut must agree on each row.
TEST(CategoryRules, MatchingIgnoresCaseAndDiacriticsOnEveryPath)
{
    struct Case {
        // The pattern goes in untrimmed, since trimming is part of what the rows check.
        const char* pattern;
        const char* note;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"esselunga", "PAGAMENTO POS ESSELUNGA MILANO", true},
        {"ESSELUNGA", "pagamento pos esselunga", true},
        {"esselunga", "PAGAMENTO POS COOP", false},
        {"  netflix\t", "ADDEBITO SDD NETFLIX", true}, // trimmed of spaces and tabs
        {"netflix\n", "ADDEBITO SDD NETFLIX", false}, // a line break at the end stays
        {"   ", "anything", false}, // empty after trimming never matches
        {"", "", false},
        {"cafe", "Café Roma", true},
        {"CAFÉ", "cafe roma", true},
        {"città", "CITTA STUDI", true},
        {"Çay", "cay evi", true},
        {"straße", "STRASSE 12", true}, // full case folding
        {"μάρκετ", "ΣΟΥΠΕΡ ΜΑΡΚΕΤ", true},
        {"ΜΑΡΚΕΤ", "σούπερ μάρκετ", true},
        {"магазин", "МАГАЗИН У ДОМА", true},
        {"магазин", "супермаркет", false},
        {"ab", "a b", false},
        {"a-b", "X A-B Y", true},
        {"12,50", "RATA 12,50 EUR", true},
    };
    Ledger ledger;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " | " + c.note);
        const CategoryRule r = rule(c.pattern, "spesa");
        EXPECT_EQ(r.matches(c.note), c.matches);
        // The general search is called directly here, so the test has to do the trimming itself
        // before it.
        const std::string trimmed = text::trimmedSpacesAndTabs(c.pattern);
        // The emptiness check carries the rule that a blank pattern never matches: for "   " the
        // left side is false and the search does not run.
        EXPECT_EQ(!trimmed.empty() && text::containsFoldedUnicode(c.note, trimmed), c.matches);
        ledger.categoryRules = {r};
        // The lookup also filters by kind, so it has to ask for expense, the kind of "spesa"; with
        // income even a fitting note would give no category.
        EXPECT_EQ(matchingCategoryID(ledger, c.note, TransactionKind::expense).has_value(), c.matches);
    }
}

// The matcher reads a note once for all rules; the winner must be the rule that testing each rule in
// list order finds first. Patterns of one byte, folding to nothing (a lone accent: it fits every note),
// sharing their first bytes, alike once folded ("é" and "E", "ß" and "ss"), and beyond Latin, in several
// orders, each rule with a category of its own.
TEST(CategoryRules, ThePreparedMatcherPicksTheRuleThatTestingInOrderPicks)
{
    const std::vector<const char*> patterns = {"abd", "a", "ab", "abc", "bc", "\u0301", "é", "ß", "ss", "straße", "E",
        "  cafe\t", "CAFÉ", "ΣΟΥ", "μάρκετ", "中文", "\xF0\x9F\x98\x80", "q8", "12,50", "zz", "\xFF"};
    const std::vector<std::string> notes = {"", "a", "b", "ab", "xxabc", "ABD", "Straße 12", "STRASSE", "ΣΟΎΠΕΡ ΜΆΡΚΕΤ",
        "中文字", "hello \xF0\x9F\x98\x80", "café", "CAFE ROMA", "q", "8Q8", "RATA 12,50", "zz", "e\u0301",
        "\xFF\xFE ab", "ESSE"};
    // With 21 patterns and a step of 3 the rotation starts at 0, 3, … 18. That is seven rotations,
    // each run forwards and reversed, so 14 orders.
    for (std::size_t rotation = 0; rotation < patterns.size(); rotation += 3) {
        for (const bool reversed : {false, true}) {
            Ledger ledger;
            std::vector<CategoryRule> rules;
            for (std::size_t i = 0; i < patterns.size(); ++i) {
                // The kind follows the position and not the pattern: positions 3, 7, 11, 15 and 19
                // are income. At rotation 0 position 3 holds "abc", at rotation 3 it holds "é", so
                // patterns change kind between rounds.
                const TransactionKind kind = i % 4 == 3 ? TransactionKind::income : TransactionKind::expense;
                const TransactionCategory category
                    = addCustomCategory(ledger, "Regola " + std::to_string(i), "tag", kind);
                rules.push_back(rule(patterns[(i + rotation) % patterns.size()], category.id.c_str()));
            }
            // Pattern "a" fits many of the notes, so a matcher that settled on the first fitting
            // text without checking its category would give a different answer here.
            rules.insert(rules.begin() + 2, rule("a", "custom-gone")); // no such category: passed over
            if (reversed) {
                std::reverse(rules.begin(), rules.end());
            }
            ledger.categoryRules = rules;
            // Testing each rule in turn, as the rules are defined.
            const auto inOrder = [&](const std::string& note, TransactionKind kind) -> std::optional<std::string> {
                for (const CategoryRule& r : ledger.categoryRules) {
                    const auto category = ledger.category(r.categoryID);
                    // All three conditions must hold for a rule to win; failing one moves on to
                    // the next rule instead of ending the search.
                    if (category && category->kind == kind && r.matches(note)) {
                        return r.categoryID;
                    }
                }
                return std::nullopt;
            };
            for (const std::string& note : notes) {
                // Each note goes in twice, expense first and then income, which the index computed
                // below relies on.
                ledger.transactions.push_back(expense("1", day(2026, 3, 2), note));
                ledger.transactions.push_back(income("1", day(2026, 3, 2), note));
            }
            // Taken before the rules are applied, because it supplies the category that a
            // transaction must keep when no rule fits.
            const Ledger before = ledger;
            applyCategoryRulesToUncategorised(ledger);
            for (std::size_t n = 0; n < notes.size(); ++n) {
                SCOPED_TRACE(std::to_string(rotation) + (reversed ? " reversed | " : " | ") + notes[n]);
                for (const TransactionKind kind : allTransactionKinds) {
                    const std::optional<std::string> expected = inOrder(notes[n], kind);
                    EXPECT_EQ(matchingCategoryID(ledger, notes[n], kind), expected);
                    // Note n has its expense at 2n and its income at 2n + 1, so note 3 is found at
                    // 6 and 7.
                    const std::size_t at = 2 * n + (kind == TransactionKind::income ? 1 : 0);
                    EXPECT_EQ(ledger.transactions[at].categoryID,
                        expected.value_or(before.transactions[at].categoryID.str()));
                }
            }
        }
    }
}

TEST(CategoryRules, FirstFittingRuleWinsAndWrongKindOrMissingCategoryArePassedOver)
{
    Ledger ledger;
    const TransactionCategory pets = addCustomCategory(ledger, "Animali", "pawprint", TransactionKind::expense);
    ledger.categoryRules = {
        rule("amazon", "stipendio"), // an income category: never fits an expense
        rule("amazon", "custom-gone"), // no such category
        rule("amazon", pets.id.c_str()),
        rule("amazon", "svago"),
    };
    // The first rule fails on kind and the second on its missing category, so the third wins
    // although "svago" would fit too.
    EXPECT_EQ(matchingCategoryID(ledger, "PAGAMENTO AMAZON EU", TransactionKind::expense), pets.id);
    EXPECT_EQ(matchingCategoryID(ledger, "BONIFICO AMAZON", TransactionKind::income), "stipendio");
    EXPECT_EQ(matchingCategoryID(ledger, "PAGAMENTO IKEA", TransactionKind::expense), std::nullopt);

    // Moving the last rule up past the custom one changes the winner.
    moveCategoryRule(ledger, ledger.categoryRules[3].id, -1);
    // The order is now "stipendio", "custom-gone", "svago", pets, so "svago" is the first usable
    // expense rule.
    EXPECT_EQ(matchingCategoryID(ledger, "amazon", TransactionKind::expense), "svago");

    // Deleting the custom category leaves its rule in place, passed over.
    deleteCustomCategory(ledger, pets.id);
    ASSERT_EQ(ledger.categoryRules.size(), 4u);
    // Index 2 holds "svago" only because of the move above. Once it is gone, what remains is an
    // income rule and two rules without a category, so no expense can match.
    ledger.categoryRules.erase(ledger.categoryRules.begin() + 2); // the "svago" rule
    EXPECT_EQ(matchingCategoryID(ledger, "amazon", TransactionKind::expense), std::nullopt);
}

TEST(CategoryRules, OnlyTheCatchAllCategoryGivesWay)
{
    Ledger ledger;
    ledger.accounts.push_back(account("conto-B", "Carta"));
    ledger.categoryRules = {rule("esselunga", "spesa"), rule("rimborso", "stipendio")};

    // The note fits the "esselunga" rule, but the category "casa" was already given and must
    // survive.
    const Transaction categorised = expense("10", day(2026, 3, 2), "ESSELUNGA", "casa");
    EXPECT_EQ(applyCategoryRules(ledger, categorised), categorised);

    Transaction catchAll = expense("10", day(2026, 3, 2), "ESSELUNGA");
    Transaction expected = catchAll;
    // Comparing whole transactions, and not just this field, also shows that applying a rule
    // touches nothing else.
    expected.categoryID = "spesa";
    EXPECT_EQ(applyCategoryRules(ledger, catchAll), expected);

    // The note fits a rule here as well; a transfer is returned unchanged all the same.
    const Transaction moved = transfer("10", day(2026, 3, 2), "esselunga", "principale", "conto-B");
    EXPECT_EQ(applyCategoryRules(ledger, moved), moved);

    const Transaction refund = income("5", day(2026, 3, 2), "RIMBORSO SPESE");
    EXPECT_EQ(applyCategoryRules(ledger, refund).categoryID, "stipendio");
    // The only fitting rule names an expense category, so the income stays in its own catch-all.
    EXPECT_EQ(applyCategoryRules(ledger, income("5", day(2026, 3, 2), "esselunga")).categoryID, "altre-entrate");
}

TEST(CategoryRules, ApplyingToTheBookCountsChangesAndLeavesCopiesAlone)
{
    Ledger ledger;
    ledger.accounts.push_back(account("conto-B", "Carta"));
    EXPECT_EQ(applyCategoryRulesToUncategorised(ledger), 0u); // no rules

    for (int i = 0; i < 3000; ++i) {
        // Odd indices get the note that fits "bar", 1500 in all. The remainder by 28 keeps the day
        // between 1 and 28, which is valid in January.
        ledger.transactions.push_back(expense("4.5", day(2026, 1, 1 + i % 28), i % 2 ? "BAR CENTRALE" : "IKEA"));
    }
    // This and the next two land at indices 3000, 3001 and 3002: one already categorised, one
    // transfer and one income still in the catch-all.
    ledger.transactions.push_back(expense("9", day(2026, 2, 1), "bar", "ristoranti"));
    ledger.transactions.push_back(transfer("9", day(2026, 2, 1), "bar", "principale", "conto-B"));
    ledger.transactions.push_back(income("9", day(2026, 2, 1), "bar"));
    const Ledger before = ledger;
    EXPECT_EQ(applyCategoryRulesToUncategorised(ledger), 0u); // still no rules
    EXPECT_EQ(ledger, before);

    // Both rules have the same pattern, and the transaction's kind decides between them: expenses
    // reach "ristoranti", incomes pass it over and reach "stipendio".
    ledger.categoryRules = {rule("bar", "ristoranti"), rule("bar", "stipendio")};
    const Ledger original = ledger;
    // The 1500 expenses plus the income at 3002. The expense at 3000 fits too but already has its
    // category, so it is not counted.
    EXPECT_EQ(applyCategoryRulesToUncategorised(ledger), 1500u + 1);
    // A second run finds nothing to do, since the fitting transactions have left the catch-all.
    EXPECT_EQ(applyCategoryRulesToUncategorised(ledger), 0u);

    // The copy taken before still holds the old categories: no shared block was written through.
    EXPECT_EQ(original.transactions[1].categoryID, "altre-uscite");
    EXPECT_EQ(ledger.transactions[1].categoryID, "ristoranti");
    EXPECT_EQ(ledger.transactions[0].categoryID, "altre-uscite");
    EXPECT_EQ(ledger.transactions[3001].categoryID, "giroconto");
    EXPECT_EQ(ledger.transactions[3002].categoryID, "stipendio");
    // Nothing but the category changed.
    Transaction restored = ledger.transactions[1];
    restored.categoryID = "altre-uscite";
    EXPECT_EQ(restored, original.transactions[1]);
}

TEST(CategoryRules, SavingValidatesTrimsAndReplacesInPlace)
{
    Ledger ledger;
    try {
        // The no-break space is trimmed along with the space and the tab, so nothing is left of
        // this pattern.
        addCategoryRule(ledger, rule(" \t\u00A0", "spesa"));
        // FAIL leaves the test at once, so a save that does not throw cannot slip past the checks
        // in the handler.
        FAIL() << "a pattern of spaces was saved";
    } catch (const KestrinError& e) {
        EXPECT_EQ(e.code(), KestrinError::Code::emptyPattern);
        EXPECT_STREQ(e.what(), "Scrivi il testo da cercare nella descrizione.");
    }
    try {
        addCategoryRule(ledger, rule("x", "custom-gone"));
        FAIL() << "a rule naming no category was saved";
    } catch (const LedgerError& e) {
        EXPECT_EQ(e, LedgerError::unknownCategory("custom-gone"));
    }
    EXPECT_TRUE(ledger.categoryRules.empty());

    CategoryRule first = rule(" esselunga ", "stipendio"); // the category's kind plays no part
    addCategoryRule(ledger, first);
    addCategoryRule(ledger, rule("coop", "spesa"));
    addCategoryRule(ledger, rule("coop", "spesa")); // the same pattern twice is allowed
    EXPECT_EQ(patterns(ledger), (std::vector<std::string> {"esselunga", "coop", "coop"}));

    first.pattern = "\tlidl\n";
    first.categoryID = "spesa";
    // The ID is the one saved before, so the rule is replaced at index 0 and not appended. The tab
    // is trimmed, the line break stays.
    addCategoryRule(ledger, first);
    EXPECT_EQ(patterns(ledger), (std::vector<std::string> {"lidl\n", "coop", "coop"}));
    EXPECT_EQ(ledger.categoryRules[0].categoryID, "spesa");

    // An ID that no rule has leaves the list as it was.
    deleteCategoryRule(ledger, Uuid::random());
    EXPECT_EQ(ledger.categoryRules.size(), 3u);
    // Copies the rule together with its ID, so indices 1 and 3 share one. Deleting that ID removes
    // both and leaves the other "coop", which has its own.
    ledger.categoryRules.push_back(ledger.categoryRules[1]);
    deleteCategoryRule(ledger, ledger.categoryRules[1].id); // every rule with that id
    EXPECT_EQ(patterns(ledger), (std::vector<std::string> {"lidl\n", "coop"}));
}

TEST(CategoryRules, MovingClampsAndExchanges)
{
    struct Case {
        int index;
        long long offset;
        const char* order;
    };
    // The target position is held within 0 to 2 and the two rules swap places. From index 1 the
    // largest offset reaches 2 and gives "acb"; adding index and offset directly would overflow
    // there.
    const std::vector<Case> cases = {
        {0, -1, "abc"},
        {2, 1, "abc"},
        {0, 1, "bac"},
        {2, -1, "acb"},
        {0, 5, "cba"}, // exchanges with the last, the middle stays
        {2, -100, "cba"},
        {1, 0, "abc"},
        {1, LLONG_MAX, "acb"},
        {1, LLONG_MIN, "bac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " by " + std::to_string(c.offset));
        Ledger ledger;
        ledger.categoryRules = {rule("a", "spesa"), rule("b", "spesa"), rule("c", "spesa")};
        moveCategoryRule(ledger, ledger.categoryRules[static_cast<std::size_t>(c.index)].id, c.offset);
        std::string order;
        for (const auto& p : patterns(ledger)) {
            order += p;
        }
        EXPECT_EQ(order, c.order);
    }
    // Neither an unknown ID nor a move in a list of one, where there is no other place to go, may
    // change anything.
    Ledger ledger;
    ledger.categoryRules = {rule("a", "spesa")};
    moveCategoryRule(ledger, Uuid::random(), 1);
    moveCategoryRule(ledger, ledger.categoryRules[0].id, 1);
    EXPECT_EQ(patterns(ledger), (std::vector<std::string> {"a"}));
}
