// The subscriptions page: header totals from the rounded monthly figures, the price-increase and late
// badges at their limits, "Rendi ricorrente" (one rule however often it is pressed, "Già ricorrente"
// from then on, the answer in one message box), hiding and bringing back.

#include "app/ui/format/screen_format.h"
#include "app/ui/insights/subscription_row.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/insights/subscriptions_view.h"
#include "app/ui/widgets/empty_state_view.h"
#include "tests/app/ui/insights/insights_test_support.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;
using Frequency = RecurringRule::Frequency;

namespace {

// Tests the subscriptions page at three depths: the totals as plain arithmetic, single rows built
// with chosen data, and the whole page shown over a book in which the subscriptions must first be
// detected. A page test writes its book before making the model, presses the page's controls, then
// calls settle() so that rebuilt rows and deferred deletions take effect. Rows are fetched again
// after that, since an earlier pointer may be dead. What is read back from disk waits for the
// model's disk work first.
class SubscriptionsViewTest : public test::InsightsTest {
public:
    // Builds a detection by hand, with no charges behind it, and leaves the previous amount unset.
    // The dates do not follow the frequency: the next charge is 5 April 2026 even for a weekly
    // one, which the row texts below rely on.
    DetectedSubscription subscription(const char* name, Frequency frequency, const char* amount) const
    {
        DetectedSubscription s;
        s.id = name;
        s.name = name;
        s.categoryID = "abbonamenti";
        s.accountID = "principale";
        s.frequency = frequency;
        s.amount = dec(amount);
        s.occurrences = 3;
        s.lastDate = on(3, 5);
        s.nextExpected = on(4, 5);
        return s;
    }

    // Three monthly charges of a streaming service and four weekly ones of a gym.
    void writeCharges()
    {
        LedgerData book;
        for (int month : {1, 2, 3})
            book.transactions.push_back(charge("12.99", on(month, 5), "Streaming <b>Plus</b>"));
        // Days above 10 fall in February, the others in March: 15 and 22 February, 1 and 8 March,
        // seven days apart because February 2026 has 28 days.
        for (int day : {15, 22, 1, 8})
            book.transactions.push_back(charge("10", day > 10 ? on(2, day) : on(3, day), "Palestra", "svago"));
        writeBook(book);
    }
};

// Each monthly figure is rounded to the cent before it is added. A weekly 10 costs 10 × 52 = 520 a
// year and 520 / 12 = 43.33 a month; two of them make 86.66, where rounding only the sum would
// give 86.67. The yearly total is added on its own: twelve times 86.66 would be 1039.92, not 1040.
TEST_F(SubscriptionsViewTest, HeaderTotalsAddTheRoundedMonthlyFigures)
{
    struct Case {
        const char* name;
        std::vector<DetectedSubscription> list;
        const char* monthly;
        const char* yearly;
    };
    const Case cases[] = {
        {"one weekly of 10", {subscription("A", Frequency::weekly, "10")}, "43.33", "520"},
        {"two weekly of 10", {subscription("A", Frequency::weekly, "10"), subscription("B", Frequency::weekly, "10")},
            "86.66", "1040"},
        {"one yearly of 100", {subscription("A", Frequency::yearly, "100")}, "8.33", "100"},
        {"monthly and yearly",
            {subscription("A", Frequency::monthly, "9.99"), subscription("B", Frequency::yearly, "100")}, "18.32",
            "219.88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::SubscriptionsView::Totals sum = ui::SubscriptionsView::totals(c.list);
        EXPECT_EQ(sum.monthly, dec(c.monthly));
        EXPECT_EQ(sum.yearly, dec(c.yearly));
    }
}

// Both limits are exclusive. An increase must exceed 2 % of the previous charge, so after 10 the
// amount 10.20 shows no badge and 10.21 does; with no previous charge, or one of 0, there is
// nothing to compare. A charge is late only once more than seven days have passed since the
// expected date.
TEST_F(SubscriptionsViewTest, BadgesAtTheirLimits)
{
    auto model = makeModel();
    const Instant due = on(4, 5);
    struct Case {
        const char* name;
        const char* previous; // empty: none
        const char* amount;
        Instant now;
        bool increase;
        bool late;
    };
    const Case cases[] = {
        {"2 % more is no increase", "10", "10.20", due, false, false},
        {"a cent above 2 %", "10", "10.21", due, true, false},
        {"no previous charge", "", "50", due, false, false},
        {"a previous charge of 0", "0", "50", due, false, false},
        {"a week after the due day", "", "10", calendar.addingDays(due, 7), false, false},
        {"a second later", "", "10", calendar.addingDays(due, 7) + std::chrono::seconds(1), false, true},
        {"both", "10", "12", calendar.addingDays(due, 30), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectedSubscription s = subscription("Streaming", Frequency::monthly, c.amount);
        // An empty string leaves previousAmount unset, which is a different case from a previous
        // charge of 0.
        if (*c.previous)
            s.previousAmount = dec(c.previous);
        ui::SubscriptionRow row(*model, s, c.now, [](const QString&) {});
        EXPECT_EQ(row.showsPriceIncrease(), c.increase);
        EXPECT_EQ(row.showsLate(), c.late);
        if (c.increase) {
            EXPECT_EQ(row.findChild<QWidget*>(QStringLiteral("priceIncreaseBadge"))->accessibleName(),
                QStringLiteral("Aumentato da ") + ui::fmt::euro(dec(c.previous)));
        }
        if (c.increase && c.late) {
            // Price increase first.
            const QWidget* increase = row.findChild<QWidget*>(QStringLiteral("priceIncreaseBadge"));
            const QWidget* late = row.findChild<QWidget*>(QStringLiteral("lateBadge"));
            // Positions mean nothing until the row has been laid out, so it gets a size and is
            // shown before x() is compared.
            row.resize(800, 60);
            row.show();
            EXPECT_LT(increase->x(), late->x());
        }
    }
}

// A category id the book lacks leaves an empty name between its two separators, neither the raw id
// nor a shorter line. The yearly cost follows the frequency: 10 a week makes 520, 10 a year stays
// 10.
TEST_F(SubscriptionsViewTest, RowsTellFrequencyCategoryAndCost)
{
    auto model = makeModel();
    struct Case {
        const char* name;
        Frequency frequency;
        const char* category;
        const char* line;
    };
    const Case cases[] = {
        {"weekly", Frequency::weekly, "svago", "ogni settimana · Svago · addebiti: 3 · prossimo verso il 5 apr 2026"},
        {"a category the book lacks", Frequency::yearly, "custom-gone",
            "ogni anno ·  · addebiti: 3 · prossimo verso il 5 apr 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectedSubscription s = subscription("Palestra", c.frequency, "10");
        s.categoryID = c.category;
        ui::SubscriptionRow row(*model, s, clock, [](const QString&) {});
        EXPECT_EQ(row.frequencyLine(), QString::fromUtf8(c.line));
        const Decimal yearly = c.frequency == Frequency::weekly ? dec("520") : dec("10");
        EXPECT_EQ(row.yearlyText(), ui::fmt::euro(yearly) + QStringLiteral(" all'anno"));
        // The menu button shows that it opens a menu.
        EXPECT_EQ(row.moreButton()->popupMode(), QToolButton::InstantPopup);
        EXPECT_EQ(row.moreButton()->accessibleName(), QStringLiteral("Altro per «Palestra»"));
        ASSERT_NE(row.moreButton()->menu(), nullptr);
        EXPECT_EQ(row.moreButton()->menu()->actions().size(), 1);
    }
}

TEST_F(SubscriptionsViewTest, EmptyBookShowsOnlyTheExplanation)
{
    auto model = makeModel();
    // Declared after the model, so the window and the page it owns are destroyed before the model
    // they use.
    QWidget window;
    auto* page = show<ui::SubscriptionsView>(*model, window);
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->emptyState()->accessibleName(), QStringLiteral("Nessun abbonamento trovato"));
    EXPECT_TRUE(page->rows().empty());
    EXPECT_EQ(page->restoreButton(), nullptr);
}

// The first press goes through the row's button, the second straight to the model with a copy of
// the same detection, taken before the click because the row may be replaced. The second must be
// accepted too, yet leave a single rule in the book.
TEST_F(SubscriptionsViewTest, MakingRecurringTwiceMakesOneRule)
{
    writeCharges();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::SubscriptionsView>(*model, window);
    ASSERT_EQ(page->rows().size(), 2u);
    // Larger yearly cost first: the gym's 520 € before the streaming's 155,88 €.
    EXPECT_EQ(page->rows()[0]->subscription().name, "Palestra");
    ui::SubscriptionRow* streaming = page->rows()[1];
    EXPECT_EQ(streaming->findChild<QLabel*>(QStringLiteral("subscriptionName"))->text(),
        QStringLiteral("Streaming <b>Plus</b>"));
    EXPECT_EQ(streaming->findChild<QLabel*>(QStringLiteral("subscriptionName"))->textFormat(), Qt::PlainText);
    // The gym's 43.33 and the streaming's 12.99 make 56.32 a month; 520 and 12.99 × 12 = 155.88
    // make 675.88 a year.
    EXPECT_EQ(page->headerText(),
        QStringLiteral("Abbonamenti: 2 · ") + ui::fmt::euro(dec("56.32")) + QStringLiteral(" al mese · ")
            + ui::fmt::euro(dec("675.88")) + QStringLiteral(" all'anno"));
    // One "Rendi ricorrente" per row.
    EXPECT_EQ(streaming->findChildren<QPushButton*>(QStringLiteral("makeRecurringButton")).size(), 1);

    // Two presses before the page has drawn again (the rule posts its first charge only on 5 April).
    const DetectedSubscription detected = streaming->subscription();
    streaming->makeRecurringButton()->click();
    ASSERT_NE(page->messageBox(), nullptr);
    EXPECT_EQ(page->messageBox()->windowTitle(), QStringLiteral("Abbonamenti"));
    EXPECT_EQ(page->messageBox()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page->messageBox()->text(),
        QStringLiteral("«Streaming <b>Plus</b>» ora è un movimento ricorrente: il prossimo il 5 aprile 2026. Se importi "
                       "gli estratti conto, quel movimento arriverà anche dall'import: in quel caso elimina la "
                       "ricorrenza."));
    // No value means no refusal: asking again for a rule that exists counts as success.
    EXPECT_EQ(model->makeRecurring(detected), std::nullopt);
    settle();
    // Read before the disk work is done, the file could still hold the earlier book.
    model->disk().waitUntilIdle();
    ASSERT_EQ(bookOnDisk().recurringRules.size(), 1u);
    // The rule starts at the next expected charge. The one of 5 March is already in the book as a
    // transaction, so a start there could enter it twice.
    EXPECT_EQ(bookOnDisk().recurringRules[0].startDate, on(4, 5));

    // From then on the row says so and offers no button.
    ASSERT_EQ(page->rows().size(), 2u);
    streaming = page->rows()[1];
    EXPECT_TRUE(streaming->isRecurring());
    EXPECT_EQ(streaming->findChildren<QPushButton*>(QStringLiteral("makeRecurringButton")).size(), 0);
    EXPECT_NE(streaming->findChild<QWidget*>(QStringLiteral("alreadyRecurringLabel")), nullptr);
    EXPECT_FALSE(page->rows()[0]->isRecurring());
    page->messageBox()->button(QMessageBox::Ok)->click();
    settle();
    EXPECT_EQ(page->messageBox(), nullptr);
}

// Follows a refusal from the model to the screen: the row asks, the model declines, and the text
// reaches the page through the callback given to the row. The row is built here because those of
// the page belong to an account that exists. The book must come out unchanged.
TEST_F(SubscriptionsViewTest, ARefusalShowsTheCoreMessage)
{
    writeCharges();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::SubscriptionsView>(*model, window);
    ASSERT_FALSE(page->rows().empty());
    // The account of its charges was removed from the book meanwhile.
    DetectedSubscription gone = page->rows()[0]->subscription();
    gone.accountID = "conto-sparito";
    ui::SubscriptionRow row(*model, gone, clock, [&](const QString& text) { page->showMessage(text); });
    const Ledger before = model->ledger();
    row.makeRecurringButton()->click();
    ASSERT_NE(page->messageBox(), nullptr);
    EXPECT_EQ(page->messageBox()->text(), QStringLiteral("Il conto non esiste."));
    EXPECT_EQ(model->ledger(), before);
    page->messageBox()->button(QMessageBox::Ok)->click();
    settle();
}

// Ignoring stores a key in the book and leaves the charges alone; restoring removes the keys, and
// the rows are detected again. The link counts keys, not missing rows, and its wording turns from
// singular at 1 to plural at 2. It must stay on the empty page too, or nothing there would bring
// the rows back.
TEST_F(SubscriptionsViewTest, HiddenSubscriptionsComeBackFromTheLink)
{
    writeCharges();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::SubscriptionsView>(*model, window);
    EXPECT_EQ(page->restoreButton(), nullptr);

    // Asks for rows() anew at each call, since the list changes after each ignore: the second call
    // hides what was the second row.
    const auto ignoreFirst = [&] {
        page->rows()[0]->moreButton()->menu()->actions().front()->trigger();
        settle();
    };
    ignoreFirst();
    ASSERT_EQ(page->rows().size(), 1u);
    ASSERT_NE(page->restoreButton(), nullptr);
    EXPECT_EQ(page->restoreButton()->text(), QStringLiteral("Mostra di nuovo quello ignorato (1)"));

    // All hidden: the explanation, and under it the link, since the book still holds them.
    ignoreFirst();
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_TRUE(page->rows().empty());
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().ignoredSubscriptions.size(), 2u);
    ASSERT_NE(page->restoreButton(), nullptr);
    EXPECT_TRUE(page->restoreButton()->isVisibleTo(&window));
    EXPECT_EQ(page->restoreButton()->accessibleName(), QStringLiteral("Mostra di nuovo quelli ignorati (2)"));
    // The button must lie wholly inside the window as well as exist, or a user could not reach it.
    EXPECT_TRUE(window.rect().contains(
        QRect(page->restoreButton()->mapTo(&window, QPoint(0, 0)), page->restoreButton()->size())));
    QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(page->restoreButton(), nullptr);
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().ignoredSubscriptions.empty());
    ignoreFirst();
    ignoreFirst();
    ASSERT_TRUE(page->showsEmptyState());

    // A key that brings nothing back still counts in the link.
    model->applyChange([](Ledger& book) { book.ignoredSubscriptions.insert("vecchio abbonamento"); });
    model->restoreIgnoredSubscriptions();
    // Only "palestra", the gym's name in lower case, hides a row; no charge in the book matches
    // the other key. So one of the two rows is left while the link says 2, and pressing it clears
    // both keys.
    model->applyChange([](Ledger& book) {
        book.ignoredSubscriptions.insert("vecchio abbonamento");
        book.ignoredSubscriptions.insert("palestra");
    });
    settle();
    ASSERT_EQ(page->rows().size(), 1u);
    ASSERT_NE(page->restoreButton(), nullptr);
    EXPECT_EQ(page->restoreButton()->text(), QStringLiteral("Mostra di nuovo quelli ignorati (2)"));
    page->restoreButton()->click();
    settle();
    EXPECT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(page->restoreButton(), nullptr);
}

} // namespace

// However little of the long name fits at a width of 560, the costs, badge and buttons stay in
// view and the accessible names carry it whole.
TEST_F(SubscriptionsViewTest, ALongNameAndCategoryLeaveTheAmountsAndButtonsInViewNamingTheSubscription)
{
    LedgerData book;
    TransactionCategory category;
    category.id = "custom-lunga";
    category.name = std::string(60, 'C') + " abbonamenti e servizi in streaming";
    category.symbol = "tag";
    category.kind = TransactionKind::expense;
    book.customCategories.push_back(category);
    const std::string name = std::string(80, 'N') + " abbonamento annuale della palestra";
    // The last charge of 10 is above 9 × 1.02 = 9.18, so the price-increase badge competes for
    // room in the row too.
    for (int month : {1, 2, 3})
        book.transactions.push_back(charge(month == 3 ? "10" : "9", on(month, 5), name.c_str(), "custom-lunga"));
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::SubscriptionsView>(*model, window);
    window.resize(560, 760);
    // show() places the page in the window without a layout, so it does not follow the window's
    // new size by itself.
    page->resize(window.size());
    settle();
    ASSERT_EQ(page->rows().size(), 1u);
    ui::SubscriptionRow* row = page->rows()[0];

    const QWidget* viewport = page->findChild<QScrollArea*>()->viewport();
    const auto inView = [&](const QWidget* control) {
        const QRect area(control->mapTo(viewport, QPoint(0, 0)), control->size());
        // Only the horizontal extent is checked. QRect::right() is the last column inside, left +
        // width - 1, so a control flush with the viewport's edge has right() equal to width - 1
        // and passes.
        return control->isVisibleTo(page) && area.left() >= 0 && area.right() < viewport->width();
    };
    for (const char* part : {"lastAmount", "yearlyCost", "priceIncreaseBadge", "frequencyLine"})
        EXPECT_TRUE(inView(row->findChild<QWidget*>(QLatin1String(part)))) << part;
    EXPECT_TRUE(inView(row->makeRecurringButton()));
    EXPECT_TRUE(inView(row->moreButton()));
    const QString whole = QString::fromStdString(name);
    EXPECT_EQ(row->makeRecurringButton()->accessibleName(), QStringLiteral("Rendi ricorrente «%1»").arg(whole));
    EXPECT_EQ(row->moreButton()->accessibleName(), QStringLiteral("Altro per «%1»").arg(whole));
    EXPECT_EQ(row->accessibleName(), whole + QStringLiteral(", ") + ui::fmt::euro(dec("10")));
    EXPECT_TRUE(row->accessibleDescription().startsWith(QStringLiteral("Aumentato da ")));
}
