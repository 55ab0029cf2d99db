/*
 * Fills one ledger in memory through the core's own functions and returns it together with the
 * names and notes that went in. The walks look for controls by those texts, so they need no ids.
 * Accounts and custom categories are made first, because the budgets, category rules and movements
 * after them refer to the ids they were given. Names, amounts and dates are the same on each call,
 * while the ids set here are random, so code that needs one must look it up in the ledger by name.
 */
#pragma once
// A book with several rows on every page, for the walks that go through all of them: accounts, custom
// categories of both kinds (some with names of the longest a category takes, 40 characters), budgets, recurring movements,
// rules, goals with their contributions, people with a history, work periods past and open, loans,
// assets with valuations, monthly subscriptions, charges entered twice (each a possible duplicate) and
// saved searches. Dated around 15 March 2026, the model suites' clock.

#include "core/accounts.h"
#include "core/asset.h"
#include "core/category_rules.h"
#include "core/custom_categories.h"
#include "core/ledger.h"
#include "core/loan.h"
#include "core/recurring_rule.h"
#include "core/search.h"
#include "core/savings_goals.h"
#include "core/shared_balances.h"
#include "core/unemployment_period.h"

#include <string>
#include <vector>

namespace orvanta::test {

// The lists are plain copies in the order the entries were made, and nothing ties them to the book
// afterwards: a test that renames a goal in the ledger still finds the old name here.
struct RichBook {
    Ledger book;
    std::vector<std::string> accounts; // names, the main account's not among them
    std::vector<std::string> expenseCategories; // custom ones
    std::vector<std::string> incomeCategories;
    std::vector<std::string> goals;
    std::vector<std::string> people;
    std::vector<std::string> workPeriods; // notes; the last one still open
    std::vector<std::string> loans;
    std::vector<std::string> assets;
    std::vector<std::string> subscriptions;
    std::vector<std::string> duplicates; // notes of the charges entered twice
    std::vector<std::string> savedSearches;
};

inline RichBook makeRichBook(const Calendar& calendar)
{
    RichBook made;
    Ledger& book = made.book;
    const auto day = [&](int month, int dayOfMonth, int year = 2026) { return calendar.date(year, month, dayOfMonth, 12); };
    // The account is given by id, not by name. The amount is text, so that cents such as 12.99
    // never pass through a binary double; it must be a number that parses, since the result is
    // dereferenced unchecked.
    const auto add = [&](TransactionKind kind, const char* amount, Instant date, std::string category, std::string note,
                         std::string account = "principale") {
        Transaction t;
        t.id = Uuid::random();
        t.kind = kind;
        t.amount = *Decimal::parse(amount);
        t.date = date;
        t.categoryID = std::move(category);
        t.note = std::move(note);
        t.accountID = std::move(account);
        book.addTransaction(t);
        return t;
    };

    made.accounts = {"Conto corrente Banca Popolare", "Carta di credito", "Libretto postale"};
    std::vector<std::string> accountIDs;
    for (const std::string& name : made.accounts)
        accountIDs.push_back(addAccount(book, name, "creditcard", Decimal(500)).id);
    // Under its threshold: an alert of its own.
    for (Account& account : book.accounts)
        if (account.id == accountIDs.back())
            account.lowBalanceThreshold = Decimal(1000);

    // The second name is exactly 40 characters, hence its cut last word. The first is used by
    // position: its id gets a budget, a category rule and a movement below, and the page walk
    // builds a what-if change on it.
    made.expenseCategories = {"Palestra", "Corsi di formazione e aggiornamento prof", "Animali"};
    made.incomeCategories = {"Regali", "Rimborsi della assicurazione sanitaria.", "Affitti"};
    std::vector<std::string> expenseIDs;
    for (const std::string& name : made.expenseCategories)
        expenseIDs.push_back(addCustomCategory(book, name, "dumbbell", TransactionKind::expense).id);
    std::vector<std::string> incomeIDs;
    for (const std::string& name : made.incomeCategories)
        incomeIDs.push_back(addCustomCategory(book, name, "gift", TransactionKind::income).id);

    setBudget(book, Decimal(300), "spesa");
    setBudget(book, Decimal(900), "casa");
    // March holds 35 for this category against a budget of 40, and 62.30 for "spesa" against 300.
    setBudget(book, Decimal(40), expenseIDs.front());

    for (const auto& [note, amount, category] : {std::tuple {"Affitto", "750", "casa"},
             std::tuple {"Assicurazione auto", "45", "trasporti"}, std::tuple {"Quota associazione", "15", "svago"}}) {
        RecurringRule rule;
        rule.id = Uuid::random();
        rule.amount = *Decimal::parse(amount);
        rule.categoryID = category;
        rule.note = note;
        // Later than 15 March, so the first date of each rule is still ahead.
        rule.startDate = day(4, 1);
        saveRecurringRule(book, rule);
    }

    for (const auto& [pattern, category] :
        {std::pair {"esselunga", std::string("spesa")}, std::pair {"enel", std::string("bollette")},
            std::pair {"fitness", expenseIDs.front()}}) {
        CategoryRule rule;
        rule.id = Uuid::random();
        rule.pattern = pattern;
        rule.categoryID = category;
        addCategoryRule(book, rule);
    }

    made.goals = {"Vacanza", "Fondo emergenze", "Bicicletta nuova"};
    for (const std::string& name : made.goals) {
        SavingsGoal goal;
        goal.id = Uuid::random();
        goal.name = name;
        goal.target = Decimal(2000);
        // Earlier than the first contribution, on 5 January. Each goal then gets 100, 200 and 300,
        // which makes 600 of its 2000.
        goal.createdAt = day(1, 2);
        saveSavingsGoal(book, goal);
        for (int month = 1; month <= 3; ++month)
            addContribution(book, Decimal(100 * month), goal.id, day(month, 5), name + " " + std::to_string(month));
    }

    made.people = {"Anna", "Marco", "Giulia"};
    for (const std::string& name : made.people) {
        const Person person = addPerson(book, name);
        // One entry of each kind, on 3, 7, 11 February and so on, with amounts 13, 17, 21. The
        // step of 4 leaves room for seven kinds, the last on the 27th; an eighth would fall on the
        // 31st, which February lacks.
        int dayOfMonth = 3;
        for (const SharedEntry::Kind kind : SharedEntry::allKinds) {
            SharedEntry entry;
            entry.id = Uuid::random();
            entry.personID = person.id;
            entry.kind = kind;
            entry.amount = Decimal(10 + dayOfMonth);
            entry.date = day(2, dayOfMonth);
            entry.note = name + " " + std::to_string(dayOfMonth);
            addSharedEntry(book, entry);
            dayOfMonth += 4;
        }
    }

    made.workPeriods = {"Contratto scaduto", "Fine della stagione", "Chiusura del negozio", "In cerca di lavoro"};
    // Paired with the notes above by index, so both lists must keep the same length and order. The
    // period without an end is the open one.
    const std::pair<Instant, std::optional<Instant>> spans[] = {{day(2, 1, 2023), day(5, 31, 2023)},
        {day(2, 1, 2024), day(5, 31, 2024)}, {day(9, 1, 2024), day(12, 20, 2024)}, {day(3, 1, 2026), std::nullopt}};
    for (std::size_t i = 0; i < made.workPeriods.size(); ++i) {
        UnemploymentPeriod period;
        period.id = Uuid::random();
        period.start = spans[i].first;
        period.end = spans[i].second;
        period.note = made.workPeriods[i];
        saveUnemploymentPeriod(book, period, calendar);
    }

    made.loans = {"Mutuo casa", "Prestito auto", "Finanziamento cucina"};
    for (const std::string& name : made.loans) {
        Loan loan;
        loan.id = Uuid::random();
        loan.name = name;
        loan.principal = Decimal(12000);
        loan.annualRate = Decimal(4);
        loan.months = 48;
        // With 48 monthly payments the last falls on 10 December 2029; three dates, January to
        // March, have passed by 15 March.
        loan.firstPayment = day(1, 10);
        loan.accountID = "principale";
        loan.categoryID = "casa";
        saveLoan(book, loan, false, calendar);
    }

    made.assets = {"Automobile", "Appartamento al mare", "Orologio"};
    for (const std::string& name : made.assets) {
        Asset asset;
        asset.id = Uuid::random();
        asset.name = name;
        asset.symbol = "car";
        saveAsset(book, asset);
        // Values fall month by month: 9900, 9800, 9700.
        for (int month = 1; month <= 3; ++month)
            addValuation(book, Decimal(10000 - 100 * month), asset.id, day(month, 20));
    }

    // Charged on the 3rd of each month, three months in a row and more.
    made.subscriptions = {"Streaming video", "Giornale digitale", "Spazio cloud"};
    // The names repeat those in made.subscriptions and must stay equal to them. Months 13 to 15
    // stand for January to March 2026, so month 14 gives 3 February 2026: six charges each, from
    // October to March.
    for (const auto& [name, amount] : {std::pair {"Streaming video", "12.99"}, std::pair {"Giornale digitale", "9"},
             std::pair {"Spazio cloud", "2.99"}})
        for (int month = 10; month <= 15; ++month)
            add(TransactionKind::expense, amount, month <= 12 ? day(month, 3, 2025) : day(month - 12, 3), "abbonamenti",
                name);

    // The same charge twice in a day, three times over.
    made.duplicates = {"Ristorante Da Mario", "Farmacia centrale", "Distributore di benzina"};
    int dayOfMonth = 8;
    for (const std::string& note : made.duplicates) {
        // The two charges differ only in their random id. The pairs fall on 8, 10 and 12 March.
        for (int twice = 0; twice < 2; ++twice)
            add(TransactionKind::expense, "48.50", day(3, dayOfMonth), "ristoranti", note, accountIDs.front());
        dayOfMonth += 2;
    }
    add(TransactionKind::expense, "62.30", day(3, 2), "spesa", "Esselunga");
    add(TransactionKind::expense, "35", day(3, 4), expenseIDs.front(), "Fitness club");
    // Puts a movement under the 40-character category, on "Carta di credito". The third custom
    // category of either kind gets none.
    add(TransactionKind::expense, "80", day(2, 9), expenseIDs[1], "Corso di inglese", accountIDs[1]);
    add(TransactionKind::income, "1800", day(3, 1), "stipendio", "Stipendio");
    add(TransactionKind::income, "50", day(3, 6), incomeIDs.front(), "Regalo di compleanno");
    add(TransactionKind::income, "120", day(2, 14), incomeIDs[1], "Rimborso dentista");

    // The page walk titles a saved search's page with its name and keys its findings by that
    // title, so two searches of one name would have their findings merged.
    made.savedSearches = {"Casa", "Spesa", "Svago"};
    for (const std::string& name : made.savedSearches) {
        SavedSearch search;
        search.id = Uuid::random();
        search.name = name;
        search.filter.text = name;
        saveSearch(book, search);
    }
    return made;
}

} // namespace orvanta::test
