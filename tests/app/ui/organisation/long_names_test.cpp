// Very long names at the narrowest window: a row keeps its figures and buttons inside the page and
// elides the name, whose whole text stays in the tooltip and in what screen readers hear.

#include "app/ui/movements/category_label.h"
#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/budget_row.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/name_label.h"
#include "app/ui/organisation/rule_list_model.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/widgets/plain_text.h"
#include "core/core_texts.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// A name of `length` characters made of words, as a user might type.
std::string longName(const char* start, std::size_t length)
{
    std::string name = start;
    const char* words[] = {" della", " famiglia", " Rossi", " per", " le", " spese", " comuni"};
    for (std::size_t i = 0; name.size() < length; ++i)
        name += words[i % std::size(words)];
    return name.substr(0, length);
}

// Inside the page, horizontally: from its left edge to its right one.
bool inside(QWidget* widget, QWidget* page)
{
    const QPoint left = widget->mapTo(page, QPoint(0, 0));
    return left.x() >= 0 && left.x() + widget->width() <= page->width();
}

class LongNamesTest : public test::OrganisationTest {
public:
    template <typename Page> Page* showNarrow(LedgerViewModel& model, QWidget& window)
    {
        auto* page = show<Page>(model, window);
        window.resize(820 - 200, 560); // the window's least width less the sidebar's
        page->resize(window.size());
        settle();
        return page;
    }

    const std::string account = longName("Conto", 300);
    const std::string category = longName("Spese", 300);
};

TEST_F(LongNamesTest, AnAccountRowKeepsItsFiguresAndButtonsInsideThePage)
{
    LedgerData book;
    book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt},
        {"lungo", account, "creditcard", dec("-1234567.89"), std::nullopt}};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = showNarrow<ui::AccountsView>(*model, window);
    ui::AccountRow* row = page->row("lungo");
    for (QWidget* shown : {static_cast<QWidget*>(row->balanceLabel()), static_cast<QWidget*>(row->countLabel()),
             static_cast<QWidget*>(row->editButton()), static_cast<QWidget*>(row->deleteButton())}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        EXPECT_TRUE(inside(shown, page));
    }
    auto* name = static_cast<ui::NameLabel*>(row->nameLabel());
    EXPECT_TRUE(name->isElided());
    EXPECT_EQ(name->toolTip(), ui::plainToolTip(QString::fromStdString(account)));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name).startsWith(
        QString::fromStdString(account) + QStringLiteral(", ")));

    // A short name is shown whole, with no tooltip.
    EXPECT_FALSE(static_cast<ui::NameLabel*>(page->row("principale")->nameLabel())->isElided());
    EXPECT_TRUE(page->row("principale")->nameLabel()->toolTip().isEmpty());
}

TEST_F(LongNamesTest, CategoryAndBudgetRowsElideTheNameAndKeepTheRestInside)
{
    LedgerData book;
    book.customCategories = {{"custom-lunga", category, "tag", TransactionKind::expense}};
    writeBook(book);
    auto model = makeModel();
    const QString whole = QString::fromStdString(category);
    {
        QWidget window;
        auto* page = showNarrow<ui::CategoriesView>(*model, window);
        ui::CategoryRow* row = page->row("custom-lunga");
        EXPECT_TRUE(inside(row->deleteButton(), page));
        EXPECT_TRUE(inside(row->countLabel(), page));
        auto* label = row->findChild<ui::CategoryLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->toolTip(), ui::plainToolTip(whole));
    }
    {
        QWidget window;
        auto* page = showNarrow<ui::BudgetView>(*model, window);
        ui::BudgetRow* row = page->row("custom-lunga");
        EXPECT_TRUE(inside(row->field(), page));
        EXPECT_TRUE(inside(row->spentLabel(), page));
        auto* label = row->findChild<ui::CategoryLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->toolTip(), ui::plainToolTip(whole));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row->field())->text(QAccessible::Name),
            QStringLiteral("Budget ") + whole);
        // A short one has no tooltip of its name.
        EXPECT_TRUE(page->row("spesa")->findChild<ui::CategoryLabel*>()->toolTip().isEmpty());
    }
}

TEST_F(LongNamesTest, ARulesRowShowsItsWholeTextWhenTheTextIsHoveredAndItsButtonsTipsOnThem)
{
    LedgerData book;
    book.customCategories = {{"custom-lunga", category, "tag", TransactionKind::expense}};
    book.categoryRules = {{Uuid::random(), longName("pagamento", 200), "custom-lunga"}};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = showNarrow<ui::RulesView>(*model, window);
    ui::ActionListView* list = page->list();
    const QModelIndex first = page->listModel()->index(0, 0);
    const QRect row = list->visualRect(first);
    const auto tipAt = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(row.center() - QPoint(row.width() / 4, 0)),
        ui::plainToolTip(first.data(Qt::AccessibleTextRole).toString()));
    EXPECT_TRUE(first.data(Qt::AccessibleTextRole).toString().endsWith(QString::fromStdString(category)));
    EXPECT_EQ(tipAt(ui::RowActionsDelegate::buttonRect(row, 4, 3).center()), ui::plainToolTip(QStringLiteral("Elimina")));
    QToolTip::hideText();
}

} // namespace

namespace {

// Where a widget lies in the row, horizontally.
std::pair<int, int> span(QWidget* widget, QWidget* row)
{
    const int left = widget->mapTo(row, QPoint(0, 0)).x();
    return {left, left + widget->width()};
}

TEST_F(LongNamesTest, AtTheNarrowestPageTheMainAccountsTextsFiguresAndButtonsStandApart)
{
    // The main account with its badge and a three-figure count, and a long name, in either language.
    LedgerData book;
    book.accounts = {{"principale", "Conto corrente principale", "building.columns", dec("25000"), std::nullopt},
        {"lungo", account, "creditcard", dec("-1234567.89"), std::nullopt}};
    for (int i = 0; i < 189; ++i)
        book.transactions.push_back(expense("100.06", calendar.date(2025, 1 + i % 12, 1 + i % 28, 12)));
    writeBook(book);
    auto model = makeModel();
    const std::string language = textLanguage();
    for (const char* code : {"it", "en"}) {
        setTextLanguage(code);
        // 560: the narrow shots' page, a little narrower than the page beside the sidebar in the smallest
        // window.
        QWidget window;
        auto* page = show<ui::AccountsView>(*model, window);
        window.resize(560, 560);
        page->resize(window.size());
        settle();
        for (const char* id : {"principale", "lungo"}) {
            SCOPED_TRACE(std::string(code) + " " + id);
            ui::AccountRow* row = page->row(id);
            std::vector<QWidget*> order {row->nameLabel()};
            if (row->mainBadge()->isVisible())
                order.push_back(row->mainBadge());
            for (QWidget* next : {static_cast<QWidget*>(row->countLabel()), static_cast<QWidget*>(row->balanceLabel()),
                     static_cast<QWidget*>(row->editButton()), static_cast<QWidget*>(row->deleteButton())})
                order.push_back(next);
            // Each whole, none over the next, all inside the page.
            for (std::size_t i = 0; i < order.size(); ++i) {
                QWidget* shown = order[i];
                SCOPED_TRACE(shown->objectName().toStdString());
                EXPECT_TRUE(inside(shown, page));
                if (shown != row->nameLabel()) {
                    EXPECT_GE(shown->width(), shown->minimumSizeHint().width());
                }
                if (i + 1 < order.size()) {
                    EXPECT_LE(span(shown, row).second, span(order[i + 1], row).first);
                }
            }
            // The name keeps about ten characters before the buttons give up their texts.
            EXPECT_GE(row->nameLabel()->width(), 10 * row->nameLabel()->fontMetrics().averageCharWidth());
            // Buttons without their texts still say what they do, and to which account.
            for (QPushButton* button : {row->editButton(), row->deleteButton()}) {
                EXPECT_FALSE(button->toolTip().isEmpty());
                EXPECT_TRUE(button->accessibleName().contains(QString::fromStdString(row->account().name)));
            }
        }
    }
    setTextLanguage(language);
}

} // namespace
