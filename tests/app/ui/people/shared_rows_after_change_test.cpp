// The list's balances and a person's history after each kind of change to the book: always what the
// whole book gives, also when only the entries changed and the rows from the movements are reused, and
// when the selection comes back to a person whose history was read before.

#include "app/ui/people/people_list_model.h"
#include "app/ui/people/shared_history_model.h"
#include "core/shared_balances.h"
#include "tests/app/ui/people/people_test_support.h"

#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class SharedRowsAfterChangeTest : public test::PeopleTest { };

TEST_F(SharedRowsAfterChangeTest, RowsMatchTheWholeBookAfterEachKindOfChange)
{
    const Person anna = person("Anna");
    const Person bruno = person("Bruno");
    Ledger book;
    book.people = {anna, bruno};
    book.customCategories.push_back({"cena", "Cena", "fork.knife", TransactionKind::expense});
    // No note: its line reads the category's name.
    Transaction dinner = sharedExpense("80", "40", march(14), anna);
    dinner.categoryID = "cena";
    book.addTransaction(dinner);
    book.addTransaction(sharedExpense("30", "10", march(10), bruno, "Taxi"));
    book.sharedEntries.push_back(entry(anna, SharedEntry::Kind::paymentReceived, "15", march(3)));

    ui::PeopleListModel people;
    ui::SharedHistoryModel history(calendar);
    Uuid shown = anna.id;

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] {
        {"the first reading", [] {}},
        // On the dinner's own day: the movement's line stays before the entry's.
        {"an entry recorded",
            [&] { book.sharedEntries.push_back(entry(anna, SharedEntry::Kind::theyPaidForMe, "7", march(14))); }},
        {"a movement's share changed",
            [&] {
                dinner.setShares({{anna.id, dec("25")}});
                book.updateTransaction(dinner);
            }},
        {"the category renamed", [&] { book.customCategories[0].name = "Cena fuori"; }},
        {"another person shown", [&] { shown = bruno.id; }},
        {"a person added before the others", [&] { book.people.insert(book.people.begin(), person("Carla")); }},
        {"a movement added", [&] { book.addTransaction(sharedExpense("12", "6", march(12), bruno)); }},
        {"an entry deleted", [&] { book.sharedEntries.erase(book.sharedEntries.begin()); }},
        // Moving between people reuses what was read for each only while nothing of theirs changed.
        {"the first person shown again", [&] { shown = anna.id; }},
        {"back to the second with nothing changed", [&] { shown = bruno.id; }},
        {"the first person's share changed while the second is shown",
            [&] {
                dinner.setShares({{anna.id, dec("20")}});
                book.updateTransaction(dinner);
            }},
        {"the first person shown after that change", [&] { shown = anna.id; }},
        {"the second person's entry recorded while the first is shown",
            [&] { book.sharedEntries.push_back(entry(bruno, SharedEntry::Kind::paymentMade, "4", march(11))); }},
        {"the second person shown after that entry", [&] { shown = bruno.id; }},
        {"the category renamed while the second is shown", [&] { book.customCategories[0].name = "Cena tardi"; }},
        {"the first person shown after the renaming", [&] { shown = anna.id; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        people.setBook(book);
        history.setHistory(book, shown);

        const std::vector<Decimal> balances = sharedBalances(book);
        ASSERT_EQ(people.rowCount(), static_cast<int>(book.people.size()));
        for (int i = 0; i < people.rowCount(); ++i) {
            EXPECT_EQ(people.row(i).id, book.people[static_cast<std::size_t>(i)].id);
            EXPECT_EQ(people.row(i).balance, balances[static_cast<std::size_t>(i)]) << people.row(i).name;
        }

        const std::vector<SharedHistoryItem> lines = sharedHistory(book, shown);
        ASSERT_EQ(history.rowCount(), static_cast<int>(lines.size()));
        Decimal total;
        for (int i = 0; i < history.rowCount(); ++i) {
            const SharedHistoryItem& line = lines[static_cast<std::size_t>(i)];
            EXPECT_EQ(history.row(i).id, line.id) << i;
            EXPECT_EQ(history.row(i).description, line.description) << i;
            EXPECT_EQ(history.row(i).effect, line.effect) << i;
            total += line.effect;
        }
        EXPECT_EQ(history.balance(), total);
    }
}

} // namespace
