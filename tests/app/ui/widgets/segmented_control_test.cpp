/*
 * Exercises the segmented control as a user meets it: by arrows, clicks, Tab, a screen reader and
 * the pixels it paints. Most tests share a fixture that puts the control between two line edits in
 * an active window, so focus can enter and leave it from both sides. They change the choice by
 * input or by setCurrentKey() and setCurrentIndex(), then read back the index, the key, the focus
 * or the signal. The painting test stands apart, since it builds a control for each theme it
 * tries.
 */
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/support/app_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// The position here is the index the tests expect (expense 0, income 1, transfer 2), and the key
// is also the object name by which segment() finds the button.
const std::vector<SegmentedControl::Segment> kinds {{QStringLiteral("expense"), QStringLiteral("Uscita")},
    {QStringLiteral("income"), QStringLiteral("Entrata")}, {QStringLiteral("transfer"), QStringLiteral("Giroconto")}};

// A window with a field before and after the control, shown and active so focus moves for real.
class SegmentedControlTest : public ::testing::Test {
protected:
    // Leaves the control without a choice, so a test that needs one makes it first. The window
    // check is an EXPECT because the ASSERT macros cannot be used in a constructor.
    SegmentedControlTest()
    {
        auto* column = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        control = new SegmentedControl(kinds, &window);
        control->setAccessibleName(QStringLiteral("Tipo"));
        after = new QLineEdit(&window);
        column->addWidget(before);
        column->addWidget(control);
        column->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Gives null for a key that no segment has, and most callers use the result unchecked: pass
    // only keys from the list above.
    QAbstractButton* segment(const char* key) const { return control->findChild<QAbstractButton*>(QLatin1String(key)); }

    // Owns the three widgets below as their parent, so they go with it and are not deleted by
    // hand.
    QWidget window;
    QLineEdit* before;
    SegmentedControl* control;
    QLineEdit* after;
};

TEST_F(SegmentedControlTest, ArrowsMoveTheChoiceAndStopAtTheEnds)
{
    struct Case {
        const char* name;
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {"right", 0, Qt::Key_Right, 1},
        {"down", 1, Qt::Key_Down, 2},
        {"left", 2, Qt::Key_Left, 1},
        {"up", 1, Qt::Key_Up, 0},
        {"right at the end", 2, Qt::Key_Right, 2},
        {"left at the start", 0, Qt::Key_Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->setCurrentIndex(c.from);
        // Relies on the buttons being found in the order of the segments, so that the index of a
        // choice is also the index of its button.
        QWidget* focused = control->findChildren<QAbstractButton*>()[c.from];
        focused->setFocus();
        QTest::keyClick(focused, c.key);
        EXPECT_EQ(control->currentIndex(), c.to);
        // Focus has to travel with the choice. In the two cases at the ends, from and to are the
        // same, so both must stay where they were.
        EXPECT_TRUE(control->findChildren<QAbstractButton*>()[c.to]->hasFocus());
    }
}

TEST_F(SegmentedControlTest, ArrowsStepOverADisabledSegment)
{
    control->setCurrentKey(QStringLiteral("expense"));
    // With the middle segment disabled, Right from index 0 has to land on index 2.
    segment("income")->setEnabled(false);
    segment("expense")->setFocus();
    QTest::keyClick(segment("expense"), Qt::Key_Right);
    EXPECT_EQ(control->currentKey(), QStringLiteral("transfer"));
}

TEST_F(SegmentedControlTest, ClicksChooseExclusivelyAndReportEachChangeOnce)
{
    EXPECT_EQ(control->currentIndex(), -1);
    EXPECT_EQ(control->currentKey(), QString());
    QSignalSpy changes(control, &SegmentedControl::currentIndexChanged);
    QTest::mouseClick(segment("income"), Qt::LeftButton);
    QTest::mouseClick(segment("income"), Qt::LeftButton); // already chosen: stays, no signal
    QTest::mouseClick(segment("transfer"), Qt::LeftButton);
    // Three clicks but two changes, and each signal carries the new index: 1 for income, then 2
    // for transfer.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[0][0].toInt(), 1);
    EXPECT_EQ(changes[1][0].toInt(), 2);
    EXPECT_FALSE(segment("income")->isChecked());
    EXPECT_EQ(control->currentKey(), QStringLiteral("transfer"));

    // The program's choices report too; an unknown key changes nothing.
    control->setCurrentKey(QStringLiteral("expense"));
    control->setCurrentKey(QStringLiteral("nessuno"));
    // Index 7 is past the last of the three segments and is ignored like the unknown key. The
    // count is therefore 3: two clicks and the one valid setCurrentKey().
    control->setCurrentIndex(7);
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(control->currentIndex(), 0);
}

// The control counts as a single tab stop: Tab enters at the chosen segment and the next Tab
// leaves, with the arrows doing the moves inside.
TEST_F(SegmentedControlTest, TabReachesOnlyTheChosenSegment)
{
    control->setCurrentKey(QStringLiteral("income"));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(segment("income")->hasFocus());
    QTest::keyClick(segment("income"), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_TRUE(segment("income")->hasFocus());
    // After the arrow moved the choice, the tab stop moved with it.
    QTest::keyClick(segment("income"), Qt::Key_Right);
    // Going back from transfer must skip both expense and income; had income kept its tab stop,
    // focus would land there instead of on the field before.
    QTest::keyClick(segment("transfer"), Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(segment("transfer")->hasFocus());
}

TEST_F(SegmentedControlTest, ScreenReadersHearRadioButtonsWithTheirTexts)
{
    control->setCurrentKey(QStringLiteral("income"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QStringLiteral("Tipo"));
    for (const auto& [key, text] : kinds) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(segment(key.toLatin1().constData()));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::RadioButton);
        EXPECT_EQ(face->text(QAccessible::Name), text);
        // Exactly one of the three radio buttons may report itself checked.
        EXPECT_EQ(bool(face->state().checked), key == QStringLiteral("income"));
    }
}

TEST_F(SegmentedControlTest, TheControlDescribesItsChoiceUnlessGivenADescription)
{
    control->setCurrentKey(QStringLiteral("income"));
    // The same interface is asked again after each change, so its answer has to be worked out from
    // the current choice and not kept from the first call.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Entrata"));
    // Chosen by a screen reader on a segment: the description follows.
    QAccessible::queryAccessibleInterface(segment("transfer"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(control->currentKey(), QStringLiteral("transfer"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Giroconto"));
    control->setAccessibleDescription(QStringLiteral("Il tipo del movimento"));
    // The choice changes once more to show that the description given by hand is no longer
    // replaced by the segment's text.
    control->setCurrentKey(QStringLiteral("expense"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Il tipo del movimento"));
}

TEST(SegmentedControl, TheChosenSegmentIsFilledWithTheAccentDeepEnoughForItsWhiteText)
{
    test::TemporarySettings settings;
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    for (AppTheme theme : {AppTheme::light, AppTheme::solarizedDark}) {
        SCOPED_TRACE(rawValue(theme).toStdString());
        manager.setTheme(theme);
        // Made after the theme is set, and anew for each theme, so nothing painted can be left
        // from the previous one.
        SegmentedControl control({{QStringLiteral("deposit"), QStringLiteral("Versamento")},
            {QStringLiteral("withdrawal"), QStringLiteral("Ritiro")}});
        control.setCurrentKey(QStringLiteral("withdrawal"));
        const QImage image = test::renderWidget(control);
        const QRect chosen = control.findChild<QWidget*>(QStringLiteral("withdrawal"))->geometry();
        const QRect other = control.findChild<QWidget*>(QStringLiteral("deposit"))->geometry();
        // Just inside the left edge of each segment, clear of its text.
        const QPoint inChosen(chosen.left() + 4, chosen.center().y());
        const QPoint inOther(other.left() + 4, other.center().y());
        // The selection colour: the theme's accent, deepened where white text would not read on it.
        const QColor selection = QApplication::palette().color(QPalette::Highlight);
        // Compares the 8-bit values, because QColor's own equality also looks at the colour spec
        // and the 16-bit components.
        EXPECT_EQ(image.pixelColor(inChosen).rgb(), selection.rgb());
        EXPECT_NE(image.pixelColor(inOther).rgb(), selection.rgb());
        EXPECT_GE(contrastRatio(selection, Qt::white), textContrast);
        // Deepening may change how dark the accent is but not its hue; the two degrees allow for
        // rounding.
        EXPECT_NEAR(selection.hslHue(), themePalette().accent.color().hslHue(), 2);
        // Both segments are as wide, whatever their texts.
        EXPECT_EQ(chosen.width(), other.width());
    }
}

} // namespace
