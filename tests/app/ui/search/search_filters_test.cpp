// The search criteria: every control edits its field of the working filter and the results follow;
// seeding from a saved search writes the bounds without reading them back; the custom period's days;
// the category menu; the account picker; "Azzera i filtri".

#include "app/ui/search/category_filter_button.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/widgets/day_field.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace orvanta;
using Period = TransactionFilter::Period;

namespace {

// One row of the table below: act works a single control, stored checks the working filter
// afterwards, and rows and resetShown say what the page must then show. A new control needs a row
// here rather than a test of its own, since the same test body runs each row and then undoes it
// with the reset button.
struct ControlCase {
    const char* name;
    // Given the bar alone, so a case has to go through the widgets and cannot write the filter
    // directly.
    std::function<void(ui::SearchFilterBar&)> act;
    // Where two criteria are easily confused, the check also asks that the other stayed unset, as
    // the minimum does with the maximum.
    std::function<bool(const TransactionFilter&)> stored;
    // Rows expected, by the fixture's names: b(read), t(ransfer), s(alary), d(inner), g(ift).
    const char* rows;
    // False also ends the test after the first half, because there is then nothing to reset.
    bool resetShown;
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same namespace as
// ControlCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

using test::choose;

// A free function because the table's lambdas have no fixture object; they reach the static type
// of the fixture through it.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    test::SearchTest::type(field, text);
}

// Each case starts from the plain page with all five movements. The letters in rows stand in the
// order of the list, newest first, because the test compares sequences and not sets.
const ControlCase controlCases[] = {
    {"text in a note", [](ui::SearchFilterBar& bar) { typeInto(bar.searchField(), QStringLiteral("PANE")); },
        [](const TransactionFilter& f) { return f.text == "PANE"; }, "b", true},
    {"text read as an amount", [](ui::SearchFilterBar& bar) { typeInto(bar.searchField(), QStringLiteral("1.500")); },
        [](const TransactionFilter& f) { return f.text == "1.500"; }, "s", true},
    {"text in a category's name",
        [](ui::SearchFilterBar& bar) { typeInto(bar.searchField(), QStringLiteral("ristor")); },
        [](const TransactionFilter& f) { return f.text == "ristor"; }, "d", true},
    {"this month", [](ui::SearchFilterBar& bar) { choose(bar.periodPicker(), QStringLiteral("Questo mese")); },
        [](const TransactionFilter& f) { return f.period == Period::thisMonth; }, "bts", true},
    {"this year", [](ui::SearchFilterBar& bar) { choose(bar.periodPicker(), QStringLiteral("Quest'anno")); },
        [](const TransactionFilter& f) { return f.period == Period::thisYear; }, "btsd", true},
    {"last twelve months",
        [](ui::SearchFilterBar& bar) { choose(bar.periodPicker(), QStringLiteral("Ultimi 12 mesi")); },
        [](const TransactionFilter& f) { return f.period == Period::last12Months; }, "btsdg", true},
    {"a custom period without days",
        [](ui::SearchFilterBar& bar) { choose(bar.periodPicker(), QStringLiteral("Dal… al…")); },
        [](const TransactionFilter& f) { return f.period == Period::custom && !f.customStart && !f.customEnd; },
        "btsdg", true},
    {"income", [](ui::SearchFilterBar& bar) { choose(bar.kindPicker(), QStringLiteral("Entrate")); },
        [](const TransactionFilter& f) { return f.kind == TransactionKind::income; }, "s", true},
    {"expenses, transfers among them",
        [](ui::SearchFilterBar& bar) { choose(bar.kindPicker(), QStringLiteral("Uscite")); },
        [](const TransactionFilter& f) { return f.kind == TransactionKind::expense; }, "btdg", true},
    {"a minimum", [](ui::SearchFilterBar& bar) { typeInto(bar.minField(), QStringLiteral("60")); },
        [](const TransactionFilter& f) { return f.minAmount == Decimal(60) && !f.maxAmount; }, "sdg", true},
    {"a maximum", [](ui::SearchFilterBar& bar) { typeInto(bar.maxField(), QStringLiteral("40,00")); },
        [](const TransactionFilter& f) { return f.maxAmount == Decimal(40) && !f.minAmount; }, "bt", true},
    {"letters as a minimum", [](ui::SearchFilterBar& bar) { typeInto(bar.minField(), QStringLiteral("abc")); },
        [](const TransactionFilter& f) { return f.isEmpty(); }, "btsdg", false},
    {"only with attachments", [](ui::SearchFilterBar& bar) { bar.attachmentsToggle()->click(); },
        [](const TransactionFilter& f) { return f.onlyWithAttachments; }, "d", true},
    {"an account, not the transfers arriving there",
        [](ui::SearchFilterBar& bar) { choose(bar.accountPicker(), QStringLiteral("Carta")); },
        [](const TransactionFilter& f) { return f.accountID == "conto-carta"; }, "g", true},
    {"two categories of both kinds",
        [](ui::SearchFilterBar& bar) {
            // The two triggers add up: the second category joins the first instead of replacing
            // it. A movement needs just one of them to match, so an expense and an income are both
            // kept.
            bar.categoryButton()->action("spesa")->trigger();
            bar.categoryButton()->action("stipendio")->trigger();
        },
        [](const TransactionFilter& f) {
            // The whole set is compared, so a category added by mistake fails as well as one that
            // is missing.
            return f.categoryIDs == std::set<std::string> {"spesa", "stipendio"};
        },
        "bs", true},
};

// Serves both the table's test and the plain ones below. GetParam has a value in TEST_P alone, so
// a TEST_F on this class must not call it.
class SearchFiltersTest : public test::SearchPageTest, public ::testing::WithParamInterface<ControlCase> {
public:
    // Turns the letters into ids in the order given: "bts" gives bread, transfer, salary, and an
    // empty string gives no ids. Whatever is not b, t, s or d counts as the gift.
    std::vector<Uuid> idsOf(const char* letters) const
    {
        std::vector<Uuid> ids;
        for (const char* c = letters; *c; ++c)
            ids.push_back(*c == 'b' ? bread : *c == 't' ? transfer : *c == 's' ? salary : *c == 'd' ? dinner : gift);
        return ids;
    }
};

TEST_P(SearchFiltersTest, EachControlEditsItsCriterionAndTheResultsFollow)
{
    const ControlCase& c = GetParam();
    ui::SearchContent* content = showOn(book())->content();
    // Attached before the control is worked, so that it watches the rows change. In Fatal mode an
    // inconsistent signal from the model aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester(content->results(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ui::SearchFilterBar* bar = content->filters();
    // Without the five rows at the start, a case that expects "btsdg" would prove nothing.
    ASSERT_EQ(shownIDs(*content), idsOf("btsdg"));

    c.act(*bar);
    // The results are refreshed later than the edit, so they are read after the pending work has
    // run.
    settle();
    EXPECT_TRUE(c.stored(content->filter()));
    EXPECT_EQ(shownIDs(*content), idsOf(c.rows));
    EXPECT_EQ(bar->resetButton()->isVisible(), c.resetShown);
    // Nothing of the criteria reaches the book.
    EXPECT_TRUE(model->ledger().savedSearches.empty());

    // Letters typed as a minimum leave the filter empty and the button hidden, so that case stops
    // here.
    if (!c.resetShown)
        return;
    bar->resetButton()->click();
    settle();
    EXPECT_TRUE(content->filter().isEmpty());
    EXPECT_EQ(shownIDs(*content), idsOf("btsdg"));
    EXPECT_FALSE(bar->resetButton()->isVisible());
    // The controls must go back along with the filter; one left on its old value would show a
    // criterion that no longer applies. They are all checked in each case, and the table as a
    // whole changes every one of them at least once.
    EXPECT_EQ(bar->searchField()->text(), QString());
    EXPECT_EQ(bar->minField()->text(), QString());
    EXPECT_EQ(bar->maxField()->text(), QString());
    EXPECT_EQ(bar->periodPicker()->currentText(), QStringLiteral("Sempre"));
    EXPECT_EQ(bar->kindPicker()->currentText(), QStringLiteral("Entrate e uscite"));
    EXPECT_EQ(bar->accountPicker()->currentText(), QStringLiteral("Tutti i conti"));
    EXPECT_EQ(bar->categoryButton()->text(), QStringLiteral("Tutte le categorie"));
    EXPECT_FALSE(bar->attachmentsToggle()->isChecked());
}

// No name generator is given, so the cases are numbered from 0, and the readable name comes from
// PrintTo.
INSTANTIATE_TEST_SUITE_P(Controls, SearchFiltersTest, ::testing::ValuesIn(controlCases));

TEST_F(SearchFiltersTest, ThePlainPageOpensOnTheDefaults)
{
    for (const bool twoAccounts : {false, true}) {
        ui::SearchContent* content = showOn(book(twoAccounts))->content();
        ui::SearchFilterBar* bar = content->filters();
        EXPECT_TRUE(content->filter().isEmpty());
        EXPECT_FALSE(bar->resetButton()->isVisible());
        EXPECT_FALSE(bar->startField()->isVisible());
        // The account picker appears once there are two accounts to choose between.
        EXPECT_EQ(bar->accountPicker()->isVisible(), twoAccounts);
        if (twoAccounts) {
            QStringList entries;
            for (int i = 0; i < bar->accountPicker()->count(); ++i)
                entries << bar->accountPicker()->itemText(i);
            // The exact list is compared: the entry for all accounts comes first, and nothing else
            // is added.
            EXPECT_EQ(entries, (QStringList {"Tutti i conti", "Conto corrente", "Carta"}));
        }
    }
}

TEST_F(SearchFiltersTest, ASavedSearchSeedsItsBoundsWithoutReadingThemBack)
{
    TransactionFilter filter;
    filter.minAmount = Decimal::parse("1500.5");
    // Below the minimum on purpose: the page must keep bounds that contradict each other as they
    // were saved, neither swapping nor dropping one.
    filter.maxAmount = Decimal(12);
    filter.kind = TransactionKind::expense;
    const SavedSearch search = saved("Al contrario", filter);
    LedgerData data = book();
    data.savedSearches = {search};
    openWindow(data);
    // Where the focus was before the saved search opened (the sidebar, in the main window).
    QLineEdit elsewhere(window.get());
    ui::SearchContent* content = show(*model, *window, SidebarItem::savedSearch(search.id))->content();
    ui::SearchFilterBar* bar = content->filters();
    EXPECT_EQ(bar->minField()->text(), QStringLiteral("1500,5"));
    EXPECT_EQ(bar->maxField()->text(), QStringLiteral("12"));
    EXPECT_EQ(bar->kindPicker()->currentText(), QStringLiteral("Uscite"));
    // Compares the whole filter: filling the fields must not count as editing them, or the saved
    // values could be replaced by what the fields' text parses to.
    EXPECT_EQ(content->filter(), filter);
    EXPECT_TRUE(elsewhere.hasFocus());
    // A minimum above the maximum matches nothing.
    EXPECT_EQ(content->results()->rowCount(), 0);
    // The button follows the filter, which is not empty here although no control was touched.
    EXPECT_TRUE(bar->resetButton()->isVisible());
}

TEST_F(SearchFiltersTest, CustomDaysAreStoredOnlyWhenPickedAndKeptUntilTheReset)
{
    ui::SearchContent* content = showOn(book())->content();
    ui::SearchFilterBar* bar = content->filters();
    choose(bar->periodPicker(), QStringLiteral("Dal… al…"));
    ASSERT_TRUE(bar->startField()->isVisible());
    // Both fields offer a day as soon as they appear, but an offered day is not a bound: the
    // filter still has none until the user changes it.
    EXPECT_EQ(bar->startField()->date(), QDate(2026, 3, 15));
    EXPECT_EQ(bar->endField()->date(), QDate(2026, 3, 15));
    EXPECT_FALSE(content->filter().customStart);

    bar->startField()->setDate(QDate(2026, 3, 1));
    settle();
    EXPECT_EQ(content->filter().customStart, day(2026, 3, 1));
    // The last day still shows 15 March, yet picking the first day does not store it.
    EXPECT_FALSE(content->filter().customEnd);
    // Dinner and gift are older than 1 March and drop out.
    EXPECT_EQ(shownIDs(*content), (std::vector {bread, transfer, salary}));

    choose(bar->periodPicker(), QStringLiteral("Sempre"));
    settle();
    EXPECT_FALSE(bar->startField()->isVisible());
    // Hiding the fields leaves the picked day in the filter. The filter is therefore not empty,
    // and the reset button stays although the period reads "Sempre".
    EXPECT_EQ(content->filter().customStart, day(2026, 3, 1));
    EXPECT_TRUE(bar->resetButton()->isVisible());
    bar->resetButton()->click();
    EXPECT_TRUE(content->filter().isEmpty());
}

TEST_F(SearchFiltersTest, TheCategoryMenuCountsTheChosenCategories)
{
    ui::SearchContent* content = showOn(book())->content();
    ui::CategoryFilterButton* menu = content->filters()->categoryButton();
    EXPECT_EQ(menu->text(), QStringLiteral("Tutte le categorie"));
    for (const char* id : {"spesa", "svago", "stipendio"})
        menu->action(id)->trigger();
    EXPECT_EQ(menu->text(), QStringLiteral("Categorie: 3"));
    EXPECT_TRUE(menu->action("svago")->isChecked());
    // Unchecking one, then emptying the set.
    menu->action("svago")->trigger();
    EXPECT_EQ(menu->text(), QStringLiteral("Categorie: 2"));
    // The entry for all categories empties the set, so it must also uncheck "spesa", which was
    // still chosen.
    menu->allAction()->trigger();
    EXPECT_EQ(menu->text(), QStringLiteral("Tutte le categorie"));
    EXPECT_FALSE(menu->action("spesa")->isChecked());
    EXPECT_TRUE(content->filter().categoryIDs.empty());
}

TEST_F(SearchFiltersTest, BookNamesInTheCategoryMenuKeepTheirAmpersand)
{
    LedgerData data = book();
    data.customCategories = {{"custom-casa-auto", "Casa & Auto", "car", TransactionKind::expense}};
    ui::CategoryFilterButton* menu = showOn(data)->content()->filters()->categoryButton();
    QAction* item = menu->action("custom-casa-auto");
    ASSERT_TRUE(item);
    // In a menu text a single ampersand marks a shortcut letter and is not drawn. iconText is the
    // text with those marks stripped, so the ampersand survives here just when the menu text holds
    // it doubled.
    EXPECT_EQ(item->iconText(), QStringLiteral("Casa & Auto"));
}

} // namespace
