/*
 * Lays out an empty-state view at set sizes and checks where its symbol, title, explanation and
 * button land, that text wraps uncut, and what screen readers and themes make of it. Children are
 * found by object name, and inView brings their rectangles into the view's coordinates so they can
 * be compared. Layout tests show the view and process events before measuring, because positions
 * aren't settled until then. The theme test keeps one view alive through several themes, so
 * colours fixed at construction would fail.
 */
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/symbol_view.h"
#include "tests/app/support/app_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

const QString goalsTitle = QStringLiteral("Nessun obiettivo");
// Long enough to need several lines; the wrapping checks would lose their point with a short text.
const QString goalsText = QStringLiteral("Una vacanza, un'auto, un fondo per le emergenze: scegli quanto e per "
                                         "quando, Orvanta ti dice quanto mettere da parte ogni mese.");

// geometry() is relative to the direct parent, which may be an inner container, so the origin is
// mapped up to the view. The child must be a descendant of the view, as mapTo requires.
QRect inView(const QWidget& view, const QWidget* child)
{
    return QRect(child->mapTo(&view, QPoint(0, 0)), child->size());
}

TEST(EmptyStateView, CentresSymbolTitleAndTextInTheSpaceItIsGiven)
{
    EmptyStateView view(QStringLiteral("target"), goalsTitle, goalsText);
    // The middle is 400, but QRect::center() rounds down: columns 0 to 799 give 399. Hence the
    // tolerance of 1 below.
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    auto* symbol = view.findChild<QWidget*>(QStringLiteral("emptyStateSymbol"));
    auto* title = view.findChild<QLabel*>(QStringLiteral("emptyStateTitle"));
    auto* text = view.findChild<QLabel*>(QStringLiteral("emptyStateDescription"));
    ASSERT_TRUE(symbol && title && text);

    // Top to bottom, each centred on the view's middle.
    for (const QWidget* child : {symbol, static_cast<QWidget*>(title), static_cast<QWidget*>(text)})
        EXPECT_NEAR(inView(view, child).center().x(), 400, 1) << child->objectName().toStdString();
    EXPECT_LT(inView(view, symbol).bottom(), inView(view, title).top());
    EXPECT_LT(inView(view, title).bottom(), inView(view, text).top());
    // The block sits in the vertical middle: as much room above the symbol as below the text.
    const int above = inView(view, symbol).top();
    // bottom() is the last row used, so one more is taken off to count free rows: a bottom of 449
    // leaves 600 - 449 - 1 = 150. The top coordinate already is the number of rows above.
    const int below = 600 - inView(view, text).bottom() - 1;
    EXPECT_NEAR(above, below, 2);
    // The explanation wraps within its measure rather than running across a wide page.
    EXPECT_LE(text->width(), EmptyStateView::maximumTextWidth);
    // Taller than one font line proves that the text wrapped, where a narrow label alone could
    // also be a cut one.
    EXPECT_GT(text->height(), text->fontMetrics().height());
    EXPECT_EQ(title->text(), goalsTitle);
}

// However tight or wide the view, every line of the title and the explanation shows.
TEST(EmptyStateView, TextsAreNeverCut)
{
    for (int width : {900, 460, 260}) {
        SCOPED_TRACE(width);
        EmptyStateView view(QStringLiteral("repeat.circle"), QStringLiteral("Nessun abbonamento trovato"), goalsText);
        // The button is there to compete for height with the texts.
        view.setAction(QStringLiteral("Nuovo obiettivo"), QStringLiteral("newGoal"));
        view.show();
        // The view gets exactly the height it asks for at this width, so an estimate that is too
        // small shows up as a cut label instead of being hidden by spare room.
        view.resize(width, view.heightForWidth(width));
        QCoreApplication::processEvents();
        for (const char* name : {"emptyStateTitle", "emptyStateDescription"}) {
            const auto* label = view.findChild<QLabel*>(QLatin1String(name));
            // heightForWidth at the label's actual width is the height all its lines need.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
            EXPECT_LE(label->width(), EmptyStateView::maximumTextWidth) << name;
            // The labels must also use the room there is, less 48 for both sides together. At a
            // width of 260 that means at least 212, or the maximum text width if that is smaller.
            EXPECT_GE(label->width(), std::min(width - 48, EmptyStateView::maximumTextWidth)) << name;
        }
    }
}

TEST(EmptyStateView, OneProminentActionUnderTheText)
{
    EmptyStateView view(QStringLiteral("target"), goalsTitle, goalsText);
    view.setAction(QStringLiteral("Primo"), QStringLiteral("first"));
    // Keep this pointer, not the first call's: the earlier button is replaced.
    QPushButton* button = view.setAction(QStringLiteral("Nuovo obiettivo"), QStringLiteral("newGoal"));
    view.resize(700, 500);
    view.show();
    QCoreApplication::processEvents();

    // A second call replaces the first button.
    EXPECT_EQ(view.findChildren<QPushButton*>().size(), 1);
    ASSERT_EQ(view.findChild<QPushButton*>(QStringLiteral("newGoal")), button);
    // setAction returns the base type, and the cast gives null for an ordinary push button.
    EXPECT_NE(qobject_cast<ProminentButton*>(button), nullptr);
    const auto* text = view.findChild<QLabel*>(QStringLiteral("emptyStateDescription"));
    EXPECT_GT(inView(view, button).top(), inView(view, text).bottom());
    EXPECT_NEAR(inView(view, button).center().x(), 350, 1);

    // The spy counts over both actions: the mouse click makes 1, the Space key 2.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(EmptyStateView, ScreenReadersHearTheTextsAndSkipTheSymbol)
{
    EmptyStateView view(QStringLiteral("person.2"), QStringLiteral("Spese condivise"), QStringLiteral("Prima riga"));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Spese condivise"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Prima riga"));
    // Changing a text must update what is announced along with what is shown.
    view.setTitle(QStringLiteral("Nessun abbonamento trovato"));
    view.setDescription(QStringLiteral("Servono almeno tre addebiti."));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Nessun abbonamento trovato"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Servono almeno tre addebiti."));

    QAccessibleInterface* symbol
        = QAccessible::queryAccessibleInterface(view.findChild<QWidget*>(QStringLiteral("emptyStateSymbol")));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->role(), QAccessible::NoRole);
    EXPECT_TRUE(symbol->state().invisible);
    // With no name either, a reader that asks for the symbol anyway has nothing to say.
    EXPECT_TRUE(symbol->text(QAccessible::Name).isEmpty());
    QAccessibleInterface* title
        = QAccessible::queryAccessibleInterface(view.findChild<QLabel*>(QStringLiteral("emptyStateTitle")));
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Nessun abbonamento trovato"));
}

TEST(EmptyStateView, TextsArePlain)
{
    const QString hostile = QStringLiteral("<b>x</b> & <img src=y>");
    EmptyStateView view(QStringLiteral("target"), hostile, hostile);
    // Runs over every label in the view, so a label added later with a text of its own would fail
    // here.
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), hostile);
    }
}

TEST(EmptyStateView, SymbolAndActionFollowTheTheme)
{
    test::TemporarySettings settings;
    // Declared after the settings, whose store it uses, and before the view, so the view is
    // destroyed first.
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    EmptyStateView view(QStringLiteral("target"), goalsTitle, goalsText);
    QPushButton* button = view.setAction(QStringLiteral("Nuovo obiettivo"), QStringLiteral("newGoal"));
    auto* symbol = view.findChild<SymbolView*>(QStringLiteral("emptyStateSymbol"));
    for (AppTheme theme : {AppTheme::solarizedDark, AppTheme::light, AppTheme::solarizedLight}) {
        SCOPED_TRACE(rawValue(theme).toStdString());
        manager.setTheme(theme);
        QCoreApplication::processEvents();
        // The face is the selection colour (the theme's accent, as deep as its white text needs), left and
        // right of the text.
        const QColor selection = QApplication::palette().color(QPalette::Highlight);
        // Only the hue is compared, since the selection may be deeper than the accent. Rounding to
        // 8-bit channels can shift the hue slightly, hence the 2 degrees.
        EXPECT_NEAR(selection.hslHue(), themePalette().accent.color().hslHue(), 2);
        const QImage face = test::renderWidget(*button);
        // Columns 5 and width - 6 mirror each other: in a face 100 wide they are 5 and 94, each
        // with five pixels outside it. The exact match requires a flat fill there, with no
        // gradient or blending.
        EXPECT_EQ(face.pixelColor(5, face.height() / 2).rgb(), selection.rgb());
        EXPECT_EQ(face.pixelColor(face.width() - 6, face.height() / 2).rgb(), selection.rgb());
        // The expected colour is asked for anew in each round, after the theme has changed.
        EXPECT_EQ(symbol->shownTint(), secondaryTextColor());
    }
}

} // namespace
