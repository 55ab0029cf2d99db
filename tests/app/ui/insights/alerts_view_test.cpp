// The alerts page: the list follows the kinds switched on (dismissed alerts stay out), the all-clear line,
// the notification switch, and every switch kept across a restart.

#include "app/model/model_settings.h"
#include "app/ui/insights/alerts_view.h"
#include "app/ui/movements/alert_row.h"
#include "core/account.h"
#include "tests/app/ui/insights/insights_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

using namespace orvanta;
using namespace orvanta::testing_support;
using Kind = SmartAlert::Kind;

namespace {

// The helpers write a book that raises known alerts and read back what the page lists. Each test
// changes something through the page's own controls, then compares the rows, the model and what
// reached the disk.
class AlertsViewTest : public test::InsightsTest {
public:
    // Two accounts under their threshold (a low-balance alert each) and a charge entered twice.
    void writeAlerts()
    {
        LedgerData book;
        for (const char* id : {"conto-a", "conto-b"}) {
            Account account;
            account.id = id;
            // The angle brackets make the name look like markup: a label that took it as rich text
            // would swallow "<conto-a>" as a tag.
            account.name = std::string("Conto <") + id + ">";
            account.symbol = "banknote";
            account.lowBalanceThreshold = dec("100");
            book.accounts.push_back(account);
        }
        // Both charges agree in amount, day, payee and category. The pair counts as one possible
        // duplicate, not two.
        for (int i = 0; i < 2; ++i)
            book.transactions.push_back(charge("45", on(3, 10), "Ristorante Da Mario", "ristoranti"));
        writeBook(book);
    }

    // One entry per row, in the page's order and with repeats kept, so the result can be counted
    // by kind. The kinds are copied, so the list outlives the rows it was read from.
    static std::vector<Kind> shownKinds(ui::AlertsView& page)
    {
        std::vector<Kind> kinds;
        for (ui::AlertRow* row : page.rows())
            kinds.push_back(row->alert().kind);
        return kinds;
    }

    static long long count(const std::vector<Kind>& kinds, Kind kind)
    {
        return std::count(kinds.begin(), kinds.end(), kind);
    }
};

TEST_F(AlertsViewTest, EveryKindOffLeavesOnlyTheAllClearLine)
{
    writeAlerts();
    // The model is declared before the window, so the window and the page in it are destroyed
    // first, while the model still exists.
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AlertsView>(*model, window);
    const std::vector<Kind> before = shownKinds(*page);
    EXPECT_EQ(count(before, Kind::lowBalance), 2);
    EXPECT_EQ(count(before, Kind::possibleDuplicate), 1);
    EXPECT_FALSE(page->showsAllClear());
    for (Kind kind : SmartAlert::allKinds) {
        EXPECT_TRUE(page->kindToggle(kind)->isChecked());
        EXPECT_EQ(page->kindToggle(kind)->text(), ui::AlertsView::alertKindTitle(kind));
    }

    // The kinds go off one by one and stay off, so the list can only be empty after the last pass.
    for (Kind kind : SmartAlert::allKinds) {
        clickBox(page->kindToggle(kind));
        settle();
        EXPECT_EQ(count(shownKinds(*page), kind), 0);
    }
    EXPECT_TRUE(page->rows().empty());
    EXPECT_TRUE(page->showsAllClear());
    // The set holds the kinds switched on, so an empty set means every kind is off.
    EXPECT_EQ(model->alertSettings(), AlertSettings(std::set<Kind> {}));
    // Reading the store as well shows that the switches were saved, not just held by the model.
    EXPECT_EQ(fromDisk([](SettingsStore& store) { return modelsettings::alertSettings(store); }),
        AlertSettings(std::set<Kind> {}));
}

TEST_F(AlertsViewTest, AKindOffAndOnAgainKeepsDismissedAlertsOut)
{
    writeAlerts();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AlertsView>(*model, window);
    ui::AlertRow* low = nullptr;
    // The loop doesn't stop at the first match, so this ends up as the last low-balance row.
    for (ui::AlertRow* row : page->rows())
        if (row->alert().kind == Kind::lowBalance)
            low = row;
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->showButton(), nullptr); // names no movement
    // The id is copied before the click because dismissing takes the row off the page. The row
    // pointer isn't used after that.
    const std::string dismissed = low->alert().id;
    low->dismissButton()->click();
    settle();
    EXPECT_EQ(count(shownKinds(*page), Kind::lowBalance), 1);

    clickBox(page->kindToggle(Kind::lowBalance));
    settle();
    EXPECT_EQ(count(shownKinds(*page), Kind::lowBalance), 0);
    EXPECT_EQ(count(shownKinds(*page), Kind::possibleDuplicate), 1);
    clickBox(page->kindToggle(Kind::lowBalance));
    settle();
    // The count goes 2, 1 after the dismissal, 0 with the kind off, then 1 again. A 2 here would
    // mean the switch had revived the dismissed alert.
    EXPECT_EQ(count(shownKinds(*page), Kind::lowBalance), 1);
    for (ui::AlertRow* row : page->rows())
        EXPECT_NE(row->alert().id, dismissed);
    // The book may still be on its way to the disk, so the pending work has to finish before the
    // file is read.
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().dismissedAlerts.contains(dismissed));
}

TEST_F(AlertsViewTest, SwitchesComeBackAfterARestart)
{
    writeAlerts();
    {
        // The inner block ends the first run: page, window and model are gone before the settings
        // are reopened.
        auto model = makeModel();
        QWidget window;
        auto* page = show<ui::AlertsView>(*model, window);
        // A fresh start: every kind on, notifications off.
        EXPECT_FALSE(page->notificationToggle()->isChecked());
        EXPECT_EQ(page->notificationToggle()->text(), QStringLiteral("Avvisami anche con una notifica del desktop"));
        clickBox(page->kindToggle(Kind::possibleDuplicate));
        // Nothing can show a notification here: the switch stays on all the same.
        sink.available = false;
        clickBox(page->notificationToggle());
        settle();
        EXPECT_TRUE(page->notificationToggle()->isChecked());
        EXPECT_TRUE(model->alertNotifications());
    }
    settings.reopen();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AlertsView>(*model, window);
    EXPECT_TRUE(page->notificationToggle()->isChecked());
    for (Kind kind : SmartAlert::allKinds)
        EXPECT_EQ(page->kindToggle(kind)->isChecked(), kind != Kind::possibleDuplicate);
    // The book still holds the double charge, so only the restored switch keeps its alert out.
    EXPECT_EQ(count(shownKinds(*page), Kind::possibleDuplicate), 0);
    EXPECT_EQ(count(shownKinds(*page), Kind::lowBalance), 2);

    // Assistive tools switch a check box without a click.
    page->kindToggle(Kind::negativeForecast)->toggle();
    // In Qt, toggle() emits toggled but not clicked, so a page that listened only for clicks would
    // leave the model unchanged here.
    EXPECT_FALSE(model->alertSettings().isEnabled(Kind::negativeForecast));
    // The switch came back on, so this turns it off, the next toggle turns it on, and the click
    // below leaves it off.
    page->notificationToggle()->toggle();
    EXPECT_FALSE(model->alertNotifications());
    page->notificationToggle()->toggle();

    // Off is stored too.
    clickBox(page->notificationToggle());
    EXPECT_FALSE(fromDisk([](SettingsStore& store) { return modelsettings::alertNotifications(store); }));
}

TEST_F(AlertsViewTest, TheSampleBookRaisesNoAlert)
{
    auto model = makeModel();
    model->startDemo();
    QWidget window;
    auto* page = show<ui::AlertsView>(*model, window);
    EXPECT_TRUE(page->rows().empty());
    EXPECT_TRUE(page->showsAllClear());
}

} // namespace

namespace {

// The kind's symbol beside each alert is drawn about as tall as the title's letters, whether the
// interface font is given in points or, as here, in pixels.
TEST_F(AlertsViewTest, EachAlertsSymbolIsAsTallAsItsTitle)
{
    writeAlerts();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AlertsView>(*model, window);
    // Without this check an empty list would skip the loop and the test would pass with nothing
    // measured.
    ASSERT_FALSE(page->rows().empty());
    for (ui::AlertRow* row : page->rows()) {
        const auto* symbol = row->findChild<QWidget*>(QStringLiteral("alertSymbol"));
        const auto* title = row->findChild<QLabel*>(QStringLiteral("alertTitle"));
        ASSERT_TRUE(symbol && title);
        // Both limits come from the title's own font metrics, which hold for a font set in pixels,
        // where a point size would read -1. With capitals 10 high and a line height of 16, the
        // symbol may be 10 to 32 tall.
        EXPECT_GE(symbol->height(), title->fontMetrics().capHeight()) << title->text().toStdString();
        EXPECT_LE(symbol->height(), 2 * title->fontMetrics().height());
    }
}

} // namespace
