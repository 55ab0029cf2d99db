/*
 * Builds small sheets on SheetScaffold and drives them through the keyboard, the mouse, the
 * accessibility interface and grabbed pixels. Most tests start from Editor, do their setup, call
 * its show() and only then measure or send keys, because sizes and focus count for something only
 * once the window is laid out and active. The refusal message is the main thread: where it sits,
 * how it resizes the sheet, what a screen reader is told and whether it can be read in each theme.
 * The rest covers the buttons, the Tab order and the height of the form.
 */
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/sheet_scaffold.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/ui/theme/contrast_probe.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// A small editor on the scaffold: a name field and a note field in one section, the refusal under them.
struct Editor {
    // Without placeRefusal the scaffold has to find a place for the message itself. The second
    // section comes after in both cases, so a refusal placed in the first one is not simply the
    // last thing on the sheet.
    explicit Editor(bool placeRefusal = true)
        : sheet(QStringLiteral("Nuovo obiettivo"), QStringLiteral("Crea"))
    {
        main = sheet.addSection();
        name = new QLineEdit;
        // The name lets a test case pick this field by a string, just as it picks the scaffold's
        // own buttons.
        name->setObjectName(QStringLiteral("name"));
        main->addRow(QStringLiteral("Nome"), name);
        note = new QLineEdit;
        main->addRow(QStringLiteral("Nota"), note);
        if (placeRefusal)
            sheet.placeRefusalIn(main);
        sheet.addSection(QStringLiteral("Simbolo"))->addRow(new QLabel(QStringLiteral("griglia")));
    }

    // Kept apart from the constructor so that a test can add a button or set a refusal first.
    // Running the events lets layout and activation happen before anything is measured.
    void show()
    {
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        QCoreApplication::processEvents();
    }

    // Looks the label up by object name and gives null if there is none; a label that exists but
    // is hidden is still found.
    QLabel* refusalLabel() const { return sheet.findChild<QLabel*>(QStringLiteral("refusalLabel")); }

    SheetScaffold sheet;
    GroupedFormSection* main;
    QLineEdit* name;
    QLineEdit* note;
};

TEST(SheetScaffold, ReturnConfirmsFromAFieldAndCancelsFromAFocusedCancelButtonEscapeCancels)
{
    // The focus is the object name of the widget that gets the key; the two flags say which of the
    // signals must come, once, and which must not.
    struct Case {
        const char* focus;
        Qt::Key key;
        bool confirms;
        bool rejects;
    };
    for (const Case& c : {Case {"name", Qt::Key_Return, true, false}, Case {"name", Qt::Key_Enter, true, false},
             Case {"cancelButton", Qt::Key_Return, false, true}, Case {"name", Qt::Key_Escape, false, true},
             Case {"confirmButton", Qt::Key_Space, true, false}}) {
        SCOPED_TRACE(std::string(c.focus) + " " + std::to_string(c.key));
        // A fresh sheet for each case, since a rejected dialog is closed and could not take the
        // next key.
        Editor e;
        e.show();
        QSignalSpy confirmed(&e.sheet, &SheetScaffold::confirmRequested);
        QSignalSpy rejected(&e.sheet, &QDialog::rejected);
        auto* target = e.sheet.findChild<QWidget*>(QLatin1String(c.focus));
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, c.key);
        // Both counts are checked each time: Return on the focused cancel button must reject
        // without also reaching the default confirm button.
        EXPECT_EQ(confirmed.count(), c.confirms ? 1 : 0);
        EXPECT_EQ(rejected.count(), c.rejects ? 1 : 0);
    }
}

TEST(SheetScaffold, ConfirmIsTheDefaultAndTheButtonsAreLaidOutByTheButtonBox)
{
    Editor e;
    QPushButton* deleteButton = e.sheet.addDestructiveButton(QStringLiteral("Elimina"));
    e.show();
    EXPECT_TRUE(e.sheet.confirmButton()->isDefault());
    EXPECT_FALSE(e.sheet.cancelButton()->isDefault());
    // The roles are checked and not the positions, because the button box orders its buttons by
    // role as the platform's style wants.
    QDialogButtonBox* box = e.sheet.buttonBox();
    EXPECT_EQ(box->buttonRole(e.sheet.confirmButton()), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(box->buttonRole(e.sheet.cancelButton()), QDialogButtonBox::RejectRole);
    EXPECT_EQ(box->buttonRole(deleteButton), QDialogButtonBox::DestructiveRole);
    // Pressing confirm only asks: the sheet stays open until it accepts.
    QSignalSpy confirmed(&e.sheet, &SheetScaffold::confirmRequested);
    QTest::mouseClick(e.sheet.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_TRUE(e.sheet.isVisible());
}

// The button box hands Tab to the button it lays out first: the one made before it ("Annulla") was
// reached only backwards.
TEST(SheetScaffold, TabGoesFromTheLastFieldThroughEveryButtonInTheOrderTheyStand)
{
    for (const bool destructive : {false, true}) {
        SCOPED_TRACE(destructive ? "with Elimina" : "without");
        Editor e;
        if (destructive)
            e.sheet.addDestructiveButton(QStringLiteral("Elimina"));
        e.show();
        std::vector<QWidget*> shown;
        for (QAbstractButton* button : e.sheet.buttonBox()->buttons())
            shown.push_back(button);
        // The expected order is read from the screen, left to right, as it differs between styles.
        // The buttons share a parent, so their x values can be compared directly.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        // The note is the last field, so the first Tab from here should land on the leftmost
        // button.
        e.note->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> met;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            met.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(met, shown);
        // One Tab more closes the circle at the first field, which also shows that nothing else on
        // the sheet, such as the scroll area, takes a stop of its own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e.name);
        // And back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), shown.back());
    }
}

TEST(SheetScaffold, ARefusalIsPlainTextThatWrapsWithinTheSheetAndKeepsTypedValues)
{
    Editor e;
    e.show();
    e.name->setText(QStringLiteral("Vacanza"));
    // Kept for the end of the test too, where clearing the refusal must bring back exactly this
    // size.
    const QSize before = e.sheet.size();
    const QString markup
        = QStringLiteral("<b>Nome</b> & <i>simbolo</i>: ") + QStringLiteral("troppo lungo ").repeated(30);
    // The repeated words alone make 390 characters, too long for one line, and the tags in front
    // would vanish from the text if the label read them as markup.
    e.sheet.setRefusal(markup);
    QCoreApplication::processEvents();
    QLabel* label = e.refusalLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(e.sheet.refusal(), markup);
    EXPECT_TRUE(label->isVisible());
    // The message wraps onto several lines inside the card: same width, a taller sheet.
    EXPECT_EQ(e.sheet.width(), before.width());
    // The sheet must grow by more than two lines of text and the label must be at least three
    // high, so a message cut to one line fails.
    EXPECT_GT(e.sheet.height(), before.height() + 2 * label->fontMetrics().height());
    EXPECT_GE(label->height(), 3 * label->fontMetrics().height());
    // Maps the label's right edge into the sheet's coordinates, so text running out past the side
    // would be caught.
    EXPECT_LE(label->mapTo(&e.sheet, QPoint(label->width(), 0)).x(), e.sheet.width());
    // Under the fields, in their section, and the fields keep what was typed.
    EXPECT_TRUE(e.main->isAncestorOf(label));
    EXPECT_EQ(e.name->text(), QStringLiteral("Vacanza"));

    // The label is hidden, not just emptied, and the sheet gives back the height it had taken.
    e.sheet.clearRefusal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(e.sheet.refusal().isEmpty());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(e.sheet.size(), before);
}

TEST(SheetScaffold, WithoutAPlaceTheRefusalHasASectionOfItsOwnUnderTheOthers)
{
    Editor e(false);
    e.show();
    e.sheet.setRefusal(QStringLiteral("Scrivi un nome."));
    // Added while the refusal is already showing, this section must still go in above it: the
    // message keeps the last place.
    GroupedFormSection* late = e.sheet.addSection(QStringLiteral("Aggiunta dopo"));
    QCoreApplication::processEvents();
    QLabel* label = e.refusalLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(e.main->isAncestorOf(label));
    // The two have different parents, so both tops are mapped to the sheet before they are
    // compared.
    EXPECT_GT(label->mapTo(&e.sheet, QPoint(0, 0)).y(), late->mapTo(&e.sheet, QPoint(0, 0)).y());
}

// Fields and one-line labels alone give the form no height for a width: the sheet still holds them all.
TEST(SheetScaffold, AFormWithNoWrappingTextIsAsTallAsItsRows)
{
    Editor e;
    e.show();
    // A scroll bar with a maximum of 0 has nowhere to go, which means that the whole form fits.
    EXPECT_EQ(e.sheet.form()->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(e.sheet.form()->viewport()->height(), e.sheet.form()->widget()->sizeHint().height());
    // The visible region leaves out what the viewport clips, so it equals the full rectangle only
    // if no part of the last field is cut off.
    EXPECT_TRUE(e.note->visibleRegion().boundingRect() == e.note->rect());
}

TEST(SheetScaffold, ATallFormStaysWithinTheScreenAndScrolls)
{
    SheetScaffold sheet(QStringLiteral("Lungo"), QStringLiteral("Salva"));
    GroupedFormSection* section = sheet.addSection();
    // Sixty rows are there to outgrow the screen; the scroll bar's maximum above 0 confirms that
    // they did.
    for (int i = 0; i < 60; ++i)
        section->addRow(QStringLiteral("Campo %1").arg(i), new QLineEdit);
    sheet.show();
    QCoreApplication::processEvents();
    const int room = sheet.screen()->availableGeometry().height();
    EXPECT_LT(sheet.height(), room);
    EXPECT_GT(sheet.form()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(sheet.confirmButton()->isVisible());
    // The button's bottom edge, in the sheet's coordinates: the rows scroll while the buttons stay
    // in reach below them.
    EXPECT_LE(sheet.confirmButton()->mapTo(&sheet, QPoint(0, sheet.confirmButton()->height())).y(), sheet.height());
}

// Screen readers meet the refusal as an alert named by its message (Qt tells them when it is shown; that
// part needs a platform bus and is checked over AT-SPI).
TEST(SheetScaffold, TheRefusalIsAnAlertNamedByItsMessage)
{
    Editor e;
    e.show();
    e.sheet.setRefusal(QStringLiteral("Scrivi un nome."));
    // The second message replaces the first, and the accessible name read below has to be the
    // later one.
    e.sheet.setRefusal(QStringLiteral("Esiste già un obiettivo con questo nome."));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.refusalLabel());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Esiste già un obiettivo con questo nome."));
    EXPECT_FALSE(iface->state().invisible);
}

// Measures the painted message against its card for each theme, under a light and a dark desktop
// and in both tones.
TEST(SheetScaffold, TheRefusalReadsAtFourAndAHalfToOneOnItsCardInEveryTheme)
{
    test::TemporarySettings settings;
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    for (Appearance desktop : {Appearance::light, Appearance::dark})
        for (AppTheme theme : allAppThemes())
            for (SheetScaffold::RefusalTone tone :
                {SheetScaffold::RefusalTone::note, SheetScaffold::RefusalTone::alert}) {
                SCOPED_TRACE(rawValue(theme).toStdString() + (desktop == Appearance::dark ? " on dark" : " on light")
                    + (tone == SheetScaffold::RefusalTone::alert ? " alert" : " note"));
                manager.setSystemAppearance(desktop);
                manager.setTheme(theme);
                // Built after the appearance and the theme are set, so its colours come from the
                // combination being measured.
                Editor e;
                e.sheet.setRefusalTone(tone);
                e.sheet.setRefusal(QStringLiteral("Scrivi un importo, per esempio 1.500 o 1500,00."));
                e.show();
                // The image is read at widget coordinates below, which holds at a device pixel
                // ratio of 1.
                const QImage shot = e.sheet.grab().toImage();
                QLabel* label = e.refusalLabel();
                const QRect area(label->mapTo(&e.sheet, QPoint(0, 0)), label->size());
                // The card's own colour, just inside its edge beside the message.
                const auto* card = qobject_cast<CardFrame*>(label->parentWidget()->parentWidget());
                // The card is expected two parents above the label. If the nesting changes the
                // cast gives null, and the test stops here before using it.
                ASSERT_NE(card, nullptr);
                const QColor cardColor = shot.pixelColor(card->mapTo(&e.sheet, QPoint(card->width() / 2, 3)));
                // Smoothed glyph edges blend into the card, so the strongest colour found in the
                // label's area stands for the text.
                const test::Ink ink = test::strongestInk(shot, area, cardColor);
                EXPECT_GE(ink.contrast, textContrast)
                    << ink.color.name().toStdString() << " on " << cardColor.name().toStdString();
            }
}

} // namespace
