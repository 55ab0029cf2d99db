// The tray's quick-add form on a real model: keys typed and pressed become movements on disk (one per
// Return press, however the presses come), the message after each, the category following the kind
// and the book, the balance of the shown month, the profile line, and "Apri Orvanta".

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/quick_add/quick_add_view.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <variant>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Feeds keys and clicks to a shown form and checks the outcome in the book on disk, the model in
// memory and the form's own labels. SetUp() gives each test a fresh model and view, and the
// helpers find fields by object name. One table of key sequences covers submitting by Return; the
// single tests cover categories, the month balance, a change of book, the main window and long
// names. Saving goes through the model's disk queue, so a test waits until it is idle before
// reading the book from disk.
class QuickAddViewTest : public test::ModelTest {
protected:
    void SetUp() override
    {
        model = makeModel();
        writesSinceLastLook(*model);
        // The callback stands in for the shell: it counts the requests for a main window and opens
        // none.
        view = std::make_unique<ui::QuickAddView>(*model, [this] { ++newMainWindows; });
        view->show();
    }

    QLineEdit* amount() const { return view->findChild<QLineEdit*>(QStringLiteral("amount")); }
    QLineEdit* note() const { return view->findChild<QLineEdit*>(QStringLiteral("note")); }
    // A hidden message row reads as an empty string, so old text left in the label does not count
    // as shown.
    QString shownMessage() const
    {
        const auto* row = view->findChild<QWidget*>(QStringLiteral("messageRow"));
        return row->isVisible() ? view->findChild<QLabel*>(QStringLiteral("message"))->text() : QString();
    }
    // The first category of a kind is the one the form is expected to preselect. front() needs the
    // kind to have at least one.
    QString firstCategory(TransactionKind kind) const
    {
        return QString::fromStdString(model->ledger().categories(kind).front().id);
    }
    // A Return press as the keyboard sends it to the focused field; a held key repeats it.
    void pressReturn(QWidget* target, bool autoRepeat = false)
    {
        // Built by hand to set the auto-repeat flag. sendEvent() delivers at once to the target,
        // whether or not it has the focus, and does not take ownership, so the event can live on
        // the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(target, &release);
    }

    // Declared before the view, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<LedgerViewModel> model;
    std::unique_ptr<ui::QuickAddView> view;
    int newMainWindows = 0;
};

// Typed text, a Return press, or a Return the keyboard repeats while it is held.
struct Type {
    const char* text;
};
// Empty tags: the type alone tells the two presses apart inside the variant.
struct Return { };
struct HeldReturn { };
using Key = std::variant<Type, Return, HeldReturn>;

// One row of the table: the note and keys that go in, then the amounts, message and note expected
// afterwards.
struct KeysCase {
    const char* name;
    const char* noteBefore;
    std::vector<Key> keys;
    // Written with a point for dec(), while the typed text uses the Italian comma: "12,50" is
    // expected as "12.50".
    std::vector<const char*> amountsOnDisk;
    // The untranslated text; the test passes it through appText() before comparing.
    const char* message;
    const char* noteAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
inline void PrintTo(const KeysCase& c, std::ostream* out)
{
    *out << c.name;
}

// The test also tells an error from a success by comparing with badAmount, so a new error text in
// the table would need that check extended.
const char* const added = "Aggiunto ai movimenti di oggi.";
const char* const badAmount = "Scrivi un importo maggiore di zero, per esempio 12,50.";

// The base is already a test fixture, so the parameter comes from WithParamInterface rather than
// TestWithParam.
class QuickAddKeysTest : public QuickAddViewTest, public ::testing::WithParamInterface<KeysCase> { };

TEST_P(QuickAddKeysTest, EachReturnPressSubmitsOnce)
{
    const KeysCase& c = GetParam();
    note()->setText(QString::fromUtf8(c.noteBefore));
    for (const Key& key : c.keys) {
        // Keys go to the field that has the focus after the last submission: the amount field.
        if (const auto* type = std::get_if<Type>(&key))
            QTest::keyClicks(amount(), QString::fromUtf8(type->text));
        else
            pressReturn(amount(), std::holds_alternative<HeldReturn>(key));
    }

    model->disk().waitUntilIdle();
    std::vector<Decimal> amounts;
    for (const Transaction& t : bookOnDisk().transactions) {
        amounts.push_back(t.amount);
        EXPECT_EQ(t.kind, TransactionKind::expense);
        // The movement is dated noon of the clock's day, not the moment of the press.
        EXPECT_EQ(t.date, calendar.noonOfDay(clock));
        EXPECT_EQ(QString::fromStdString(t.categoryID), firstCategory(TransactionKind::expense));
        EXPECT_EQ(t.accountID, "principale");
    }
    std::vector<Decimal> expected;
    for (const char* text : c.amountsOnDisk)
        expected.push_back(dec(text));
    // Movements of one day keep no order of their own in the book.
    std::sort(amounts.begin(), amounts.end());
    // Both sides are sorted by value: for "TwoAmounts" the expected 12.50 and 7 become 7 and
    // 12.50, whatever order the book returns.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(amounts, expected);
    EXPECT_EQ(shownMessage(), appText(c.message));
    // The string_view compares the characters; comparing the two pointers would compare addresses.
    EXPECT_EQ(view->message()->isError, std::string_view(c.message) == badAmount);
    EXPECT_EQ(note()->text(), QString::fromUtf8(c.noteAfter));
}

// In "ReturnTwice" the first press saves 12.50 and empties the amount, so the second finds nothing
// to add and shows the error, with one movement saved. In "ReturnHeld" the repeats are ignored
// instead, so the success message stays. A success clears the note, while a refused amount leaves
// it for another try.
INSTANTIATE_TEST_SUITE_P(QuickAdd, QuickAddKeysTest,
    ::testing::Values(KeysCase {"OneAmount", "pane", {Type {"12,50"}, Return {}}, {"12.50"}, added, ""},
        KeysCase {"ReturnTwice", "", {Type {"12,50"}, Return {}, Return {}}, {"12.50"}, badAmount, ""},
        KeysCase {"ReturnAloneKeepsTheNote", "pane", {Return {}}, {}, badAmount, "pane"},
        KeysCase {"TwoAmounts", "", {Type {"12,50"}, Return {}, Type {"7"}, Return {}}, {"12.50", "7"}, added, ""},
        KeysCase {"ReturnHeld", "", {Type {"12,50"}, Return {}, HeldReturn {}, HeldReturn {}, HeldReturn {}}, {"12.50"},
            added, ""},
        KeysCase {"ZeroKeepsEverything", "caffè", {Type {"0"}, Return {}}, {}, badAmount, "caffè"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickAddViewTest, ReturnOnTheAddButtonOrTheNoteSubmitsOnceAndTheFocusGoesBackToTheAmount)
{
    auto* add = view->findChild<QPushButton*>(QStringLiteral("add"));
    QTest::keyClicks(amount(), QStringLiteral("3"));
    // The button has to take Return by itself. If both it and the form acted on the press, the
    // second submission would meet an empty amount.
    pressReturn(add);
    QTest::keyClicks(amount(), QStringLiteral("4"));
    QTest::keyClicks(note(), QStringLiteral("latte"));
    pressReturn(note());
    // This is the focus within the form's window, which is known even when that window is not the
    // active one.
    EXPECT_EQ(view->focusWidget(), amount());
    // The amount is empty after the second submission, so this click adds nothing: the count stays
    // at two and the error is the last message.
    QTest::mouseClick(add, Qt::LeftButton);

    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().transactions.size(), 2u);
    EXPECT_EQ(shownMessage(), appText(badAmount));
}

TEST_F(QuickAddViewTest, TheCategoryFollowsTheKindAndIsResetWhenShownAgain)
{
    auto* kinds = view->findChild<ui::SegmentedControl*>(QStringLiteral("kind"));
    auto* category = view->findChild<QComboBox*>(QStringLiteral("category"));
    EXPECT_EQ(view->categoryID(), firstCategory(TransactionKind::expense));
    kinds->setCurrentKey(QStringLiteral("income"));
    EXPECT_EQ(view->kind(), TransactionKind::income);
    EXPECT_EQ(view->categoryID(), firstCategory(TransactionKind::income));
    // The list is replaced when the kind changes, not extended: its length equals the number of
    // income categories alone.
    EXPECT_EQ(category->count(), static_cast<int>(model->ledger().categories(TransactionKind::income).size()));
    kinds->setCurrentKey(QStringLiteral("expense"));
    EXPECT_EQ(view->categoryID(), firstCategory(TransactionKind::expense));

    // The third entry, so a selection that survived hiding would differ from the expected first
    // one.
    category->setCurrentIndex(2);
    view->hide();
    view->show();
    EXPECT_EQ(view->categoryID(), firstCategory(TransactionKind::expense));

    // An income lands in the income category shown.
    kinds->setCurrentKey(QStringLiteral("income"));
    QTest::keyClicks(amount(), QStringLiteral("1000"));
    pressReturn(amount());
    model->disk().waitUntilIdle();
    ASSERT_EQ(bookOnDisk().transactions.size(), 1u);
    EXPECT_EQ(bookOnDisk().transactions.front().kind, TransactionKind::income);
    EXPECT_EQ(
        QString::fromStdString(bookOnDisk().transactions.front().categoryID), firstCategory(TransactionKind::income));
}

TEST_F(QuickAddViewTest, TheCategoryListFollowsTheBook)
{
    // No value means the change succeeded; the new category should then show in the open form, at
    // the end of its list, without the form being shown again.
    ASSERT_EQ(model->addCustomCategory("Libri", "book", TransactionKind::expense), std::nullopt);
    auto* category = view->findChild<QComboBox*>(QStringLiteral("category"));
    EXPECT_EQ(category->count(), static_cast<int>(model->ledger().categories(TransactionKind::expense).size()));
    EXPECT_EQ(category->itemText(category->count() - 1), QStringLiteral("Libri"));
}

TEST_F(QuickAddViewTest, TheBalanceIsTheShownMonthsWhileTheMovementIsDatedToday)
{
    // February gets 1500 in and 200 out, which gives the balance of 1300 expected below.
    ASSERT_EQ(model->attemptChange([&](Ledger& book) {
        book.addTransaction(income("1500", calendar.date(2026, 2, 1, 12)));
        book.addTransaction(expense("200", calendar.date(2026, 2, 10, 12)));
    }),
        std::nullopt);
    model->setSelectedMonth(calendar.date(2026, 2, 1));
    const auto* balance = view->findChild<QLabel*>(QStringLiteral("monthBalance"));
    EXPECT_EQ(balance->text(), appText("Saldo del mese %@", {textArg(ui::fmt::euro(dec("1300")))}));

    // The 5 is an expense dated today, in March, so February stays selected and its balance stays
    // 1300.
    QTest::keyClicks(amount(), QStringLiteral("5"));
    pressReturn(amount());
    EXPECT_EQ(model->selectedMonth(), calendar.date(2026, 2, 1));
    EXPECT_EQ(balance->text(), appText("Saldo del mese %@", {textArg(ui::fmt::euro(dec("1300")))}));
    model->setSelectedMonth(calendar.date(2026, 3, 1));
    // March holds just the new expense: 0 - 5 = -5.
    EXPECT_EQ(balance->text(), appText("Saldo del mese %@", {textArg(ui::fmt::euro(dec("-5")))}));
}

TEST_F(QuickAddViewTest, TheProfileLineShowsOnlyForAManagedProfile)
{
    const auto* name = view->findChild<QLabel*>(QStringLiteral("profileName"));
    EXPECT_FALSE(name->isVisible());

    ManagedProfile profile;
    profile.id = Uuid::random();
    profile.firstName = "Anna";
    profile.lastName = "Rossi";
    // A second book in the same temporary folder, tied to the managed profile.
    auto other = LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
    view->setModel(*other);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Anna Rossi"));

    // The form now adds to that book.
    QTest::keyClicks(amount(), QStringLiteral("9"));
    pressReturn(amount());
    // Read from the models in memory, so there is no need to wait for the disk.
    EXPECT_EQ(other->ledger().transactions.size(), 1u);
    EXPECT_EQ(model->ledger().transactions.size(), 0u);
    view->setModel(*model);
    EXPECT_FALSE(name->isVisible());
}

TEST_F(QuickAddViewTest, OpenRestoresTheMinimisedMainWindowElseAsksForOne)
{
    // A visible window that is not the main one must not be mistaken for it: with this one alone,
    // the form still asks for a main window.
    QWidget settingsWindow;
    settingsWindow.setObjectName(QStringLiteral("settingsWindow"));
    settingsWindow.show();
    auto* open = view->findChild<QPushButton*>(QStringLiteral("openMainWindow"));
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(newMainWindows, 1);

    QMainWindow main;
    main.setObjectName(QStringLiteral("mainWindow"));
    main.showMinimized();
    // Without a window that is really minimised, the checks after the click would prove nothing.
    ASSERT_TRUE(main.isMinimized());
    QTest::mouseClick(open, Qt::LeftButton);
    // The existing window was restored, so the count has not moved from 1.
    EXPECT_EQ(newMainWindows, 1);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(main.isVisible());

    // A hidden main window is not brought back here: the shell opens (shows) one.
    main.hide();
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(newMainWindows, 2);
}

} // namespace

namespace {

// Every shown widget of the form lies within it: nothing is pushed out by a long name.
bool everythingInside(QWidget& form)
{
    // The search is recursive, so widgets nested in rows are measured too. Those hidden within the
    // form are skipped, as they take no room.
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&form))
            continue;
        // A child's position is relative to its own parent, so it is mapped to the form first.
        // QRect::contains() accepts shared edges but refuses a rectangle with neither width nor
        // height, so a shown child of no size also fails.
        const QRect area(child->mapTo(&form, QPoint(0, 0)), child->size());
        if (!form.rect().contains(area))
            return false;
    }
    return true;
}

TEST_F(QuickAddViewTest, LongNamesAreCutInsideTheFormAndReadWhole)
{
    ManagedProfile profile;
    profile.id = Uuid::random();
    // With 150 letters in each part the whole name is at least 300 characters long, far wider than
    // the form.
    profile.firstName = std::string(150, 'A');
    profile.lastName = std::string(150, 'B');
    auto other = LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
    // The longest name a category may have.
    const std::string category = "Regali per amici e parenti lontanissimi!";
    // Keeps the literal at exactly 40 characters if someone rewords it.
    ASSERT_EQ(category.size(), 40u);
    ASSERT_EQ(other->addCustomCategory(category, "gift", TransactionKind::expense), std::nullopt);
    view->setModel(*other);
    auto* picker = view->findChild<ui::ElidingComboBox*>(QStringLiteral("category"));
    ASSERT_NE(picker, nullptr);
    // A custom category is listed last, so this selects the long one.
    picker->setCurrentIndex(picker->count() - 1);
    view->adjustSize();
    // A picker sized to its contents measures its new items on a short timer of Qt's own, then asks for
    // a new layout: wait for that rather than measure the layout it replaces.
    EXPECT_TRUE(QTest::qWaitFor([&] { return everythingInside(*view); }, 2000));

    // QuickAddView has a constant named width that hides the inherited function, hence the
    // qualified call.
    EXPECT_EQ(view->QWidget::width(), ui::QuickAddView::width);
    EXPECT_TRUE(everythingInside(*view));
    const auto* name = view->findChild<ui::ElidedLabel*>(QStringLiteral("profileName"));
    ASSERT_NE(name, nullptr);
    const QString whole = QString::fromStdString(profile.displayName());
    // U+2026 is the ellipsis: its presence at the end shows that the drawn text was really cut.
    // The accessible name and the tooltip keep the whole name.
    EXPECT_TRUE(name->shownText().endsWith(QChar(0x2026))) << name->shownText().toStdString();
    EXPECT_EQ(name->accessibleName(), whole);
    EXPECT_EQ(name->toolTip(), ui::plainToolTip(whole));
    EXPECT_TRUE(picker->shownText().endsWith(QChar(0x2026))) << picker->shownText().toStdString();
    // Cutting affects the drawn text alone; the item itself keeps the full category name.
    EXPECT_EQ(picker->currentText(), QString::fromStdString(category));
}

} // namespace
