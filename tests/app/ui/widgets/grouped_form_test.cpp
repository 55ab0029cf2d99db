/*
 * Builds grouped forms, shows them and checks what comes out: where labels, fields and captions
 * lie, which pixels are painted, how fields are named and how Tab moves. Most layout tests take
 * the same path: fill the form, give it a size, show it, let the events run, then measure.
 * Positions are brought into the form's own coordinates first, so that widgets nested at different
 * depths can be compared. The colour tests set a theme through a manager with temporary settings
 * before they make the form, then read pixels from a grabbed image.
 */
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/support/app_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// `child` must lie somewhere inside `form`, as mapTo needs an ancestor. In the QRect returned,
// right() and bottom() are the last pixels inside: a child at 10 that is 20 wide has its right at
// 29.
QRect inForm(const GroupedForm& form, const QWidget* child)
{
    return QRect(child->mapTo(&form, QPoint(0, 0)), child->size());
}

// Finds a caption by object name and gives null when there is none. An empty caption is still
// found, only not visible, which the caption test relies on.
QLabel* caption(const GroupedFormSection& section, const char* name)
{
    return section.findChild<QLabel*>(QLatin1String(name));
}

// An account editor's shape: a section with a header, a text field and a toggle, and a footer.
struct AccountForm {
    // The second section gets no header and no footer, for the tests of empty captions. `note` has
    // an accessible name before it joins its row while `name` has none, which is the difference
    // the naming test looks at.
    AccountForm()
    {
        section = form.addSection(QStringLiteral("Conto"), QStringLiteral("Il saldo iniziale è facoltativo."));
        name = new QLineEdit;
        name->setObjectName(QStringLiteral("name"));
        isCard = new QCheckBox;
        isCard->setObjectName(QStringLiteral("isCard"));
        nameRow = section->addRow(QStringLiteral("Nome"), name);
        cardRow = section->addRow(QStringLiteral("Carta di credito"), isCard);
        plain = form.addSection();
        note = new QLineEdit;
        note->setAccessibleName(QStringLiteral("Nota del conto"));
        plain->addRow(QStringLiteral("Nota"), note);
    }
    GroupedForm form;
    GroupedFormSection* section;
    GroupedFormSection* plain;
    QLineEdit* name;
    QCheckBox* isCard;
    QLineEdit* note;
    GroupedFormRow* nameRow;
    GroupedFormRow* cardRow;
};

TEST(GroupedForm, LabelsLeadTextFieldsFillAndOtherFieldsSitAtTheTrailingEdge)
{
    AccountForm f;
    f.form.resize(420, 400);
    f.form.show();
    // The layout is settled only once the events of showing have run; measured earlier, the
    // widgets could still have their first sizes.
    QCoreApplication::processEvents();
    const QLabel* label = f.nameRow->findChild<QLabel*>(QStringLiteral("rowLabel"));
    ASSERT_NE(label, nullptr);
    const int cardLeft = GroupedForm::margin;
    // The last pixel inside the card, hence the extra 1: it can then be compared with right(),
    // which is also inclusive.
    const int cardRight = 420 - GroupedForm::margin - 1;
    EXPECT_EQ(inForm(f.form, label).left(), cardLeft + 10);
    EXPECT_EQ(inForm(f.form, f.name).right(), cardRight - 10);
    EXPECT_GT(inForm(f.form, f.name).left(), inForm(f.form, label).right());
    EXPECT_EQ(inForm(f.form, f.isCard).right(), cardRight - 10);
    // The toggle keeps its own small width at the trailing edge. Stretched like the text field it
    // would still end at the right place and pass the check above.
    EXPECT_LT(inForm(f.form, f.isCard).width(), 60);
}

TEST(GroupedForm, ALabelThatFitsOnOneLineKeepsToOneAndALongerOneWrapsBesideItsField)
{
    GroupedForm form;
    GroupedFormSection* section = form.addSection(QStringLiteral("Colonne"));
    auto* header = new QCheckBox;
    auto* order = new QComboBox;
    // Gives the combo box a real width of its own, so that it competes with its label for the row.
    order->addItem(QStringLiteral("Giorno/mese/anno"));
    auto* shared = new QCheckBox;
    GroupedFormRow* headerRow = section->addRow(QStringLiteral("La prima riga contiene i nomi delle colonne"), header);
    GroupedFormRow* orderRow = section->addRow(QStringLiteral("Formato della data"), order);
    // Six times 30 characters makes a label of 180, too long for one line at either width tried
    // below.
    GroupedFormRow* longRow = section->addRow(QString(QStringLiteral("Anna Maria Francesca Beatrice ")).repeated(6), shared);
    // The same form is laid out wide and then narrow, so the second round also checks that labels
    // settle again after a resize.
    for (const int width : {560, 420}) {
        form.resize(width, 600);
        form.show();
        QCoreApplication::processEvents();
        for (GroupedFormRow* row : {headerRow, orderRow}) {
            const auto* label = row->findChild<QLabel*>(QStringLiteral("rowLabel"));
            ASSERT_NE(label, nullptr);
            // Less than two line spacings high means a single line. The width is checked as well,
            // because a label cut short would also be one line high.
            EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << label->text().toStdString() << " at " << width;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << width;
        }
        const auto* label = longRow->findChild<QLabel*>(QStringLiteral("rowLabel"));
        EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing()) << width;
        // Wrapping must happen beside the toggle: the label ends before the field starts and does
        // not run under it.
        EXPECT_LT(inForm(form, label).right(), inForm(form, shared).left()) << width;
    }
}

// The text fields of a section start on one line, past its widest label, and follow the labels as they
// are relabelled, hidden and shown again.
TEST(GroupedForm, TextFieldsOfASectionStartOnOneLinePastItsWidestLabel)
{
    GroupedForm form;
    GroupedFormSection* section = form.addSection(QStringLiteral("Indirizzo"));
    std::vector<QLineEdit*> fields;
    std::vector<GroupedFormRow*> rows;
    // The widest label is in the middle, so taking the start from the first or the last row would
    // not do. "Città" is not ASCII, hence fromUtf8.
    for (const char* label : {"Via", "Codice di avviamento postale", "Città"}) {
        fields.push_back(new QLineEdit);
        rows.push_back(section->addRow(QString::fromUtf8(label), fields.back()));
    }
    // A relined section lays itself out again: a few turns of the loop.
    const auto settle = [] {
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
    };
    form.resize(560, 400);
    form.show();
    settle();
    const auto label = [&](std::size_t row) { return rows[row]->findChild<QLabel*>(QStringLiteral("rowLabel")); };
    // Checks that the fields of all shown rows start at one x and that it lies past the widest
    // label text, then returns that x so that the states can be compared. It may return a value
    // because it uses only EXPECT checks; an ASSERT needs a function returning void.
    const auto expectOneLine = [&](const char* when) {
        // The first row is the only one this test hides, so when it is hidden the second one gives
        // the start.
        const int start = inForm(form, fields[rows[0]->isHidden() ? 1 : 0]).left();
        int widest = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row]->isHidden())
                continue;
            EXPECT_EQ(inForm(form, fields[row]).left(), start) << when << ", row " << row;
            // Measures where the text ends and not where the label widget ends, since a label may
            // be given more room than its text needs.
            widest = std::max(widest,
                inForm(form, label(row)).left() + label(row)->fontMetrics().horizontalAdvance(label(row)->text()));
        }
        EXPECT_GT(start, widest) << when;
        return start;
    };
    const int first = expectOneLine("shown");
    // The first row now has the widest label in place of "Codice di avviamento postale", so the
    // common start must move to the right.
    label(0)->setText(QStringLiteral("Via, piazza o località della residenza"));
    settle();
    const int relabelled = expectOneLine("relabelled");
    EXPECT_GT(relabelled, first);
    rows[0]->hide();
    settle();
    // With the widest row hidden the start must return to exactly its first value: hidden labels
    // do not count.
    EXPECT_EQ(expectOneLine("widest hidden"), first);
    rows[0]->show();
    settle();
    // Shown again, the row counts again, and the start is the same as before it was hidden.
    EXPECT_EQ(expectOneLine("shown again"), relabelled);
}

TEST(GroupedForm, CaptionsFrameTheCardAndEmptyOnesAreGone)
{
    AccountForm f;
    f.form.resize(420, 400);
    f.form.show();
    QCoreApplication::processEvents();
    const QLabel* header = caption(*f.section, "sectionHeader");
    const QLabel* footer = caption(*f.section, "sectionFooter");
    ASSERT_TRUE(header && footer);
    EXPECT_LT(inForm(f.form, header).bottom(), inForm(f.form, f.nameRow).top());
    EXPECT_GT(inForm(f.form, footer).top(), inForm(f.form, f.cardRow).bottom());
    EXPECT_EQ(header->text(), QStringLiteral("Conto"));
    EXPECT_EQ(footer->text(), QStringLiteral("Il saldo iniziale è facoltativo."));
    // Empty captions exist but are not visible, though the form itself is on screen.
    EXPECT_FALSE(caption(*f.plain, "sectionHeader")->isVisible());
    EXPECT_FALSE(caption(*f.plain, "sectionFooter")->isVisible());
    // Sections follow one another with the form's spacing.
    EXPECT_EQ(f.plain->geometry().top() - f.section->geometry().bottom() - 1, GroupedForm::sectionSpacing);

    // Emptying a footer that was shown must hide it, not only leave out one that was empty from
    // the start.
    f.section->setFooter({});
    EXPECT_FALSE(footer->isVisibleTo(f.section));
    // Captions and row labels alike must show their text as it stands, so that a name with markup
    // in it is not read as rich text.
    for (const QLabel* label : f.form.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(GroupedForm, FieldsAreNamedByTheirLabelsAndTabFollowsTheRows)
{
    // Fields made in the reverse order of the rows still take the rows' order.
    GroupedForm form;
    auto* third = new QLineEdit;
    auto* second = new SegmentedControl(
        {{QStringLiteral("expense"), QStringLiteral("Uscita")}, {QStringLiteral("income"), QStringLiteral("Entrata")}});
    auto* first = new QLineEdit;
    GroupedFormSection* section = form.addSection(QStringLiteral("Movimento"), QStringLiteral("Nota a piè"));
    section->addRow(QStringLiteral("Importo"), first);
    section->addRow(QStringLiteral("Tipo"), second);
    // The third field is in a section of its own, so Tab also has to cross from one section to the
    // next.
    form.addSection()->addRow(QStringLiteral("Nota"), third);
    EXPECT_EQ(first->accessibleName(), QStringLiteral("Importo"));
    EXPECT_EQ(second->accessibleName(), QStringLiteral("Tipo"));
    EXPECT_EQ(section->accessibleName(), QStringLiteral("Movimento"));
    EXPECT_EQ(section->accessibleDescription(), QStringLiteral("Nota a piè"));

    form.show();
    form.activateWindow();
    // Key focus needs an active window. Without this stop the checks below would fail for a reason
    // that has nothing to do with tab order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    // The keys go to a segment inside the control, not to the control itself; the segment is found
    // by its id, "expense".
    EXPECT_TRUE(second->findChild<QWidget*>(QStringLiteral("expense"))->hasFocus());
    // Sent to whatever holds the keys now. One Tab leaves the whole control: "income" is not a
    // stop on the way to the third field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(third->hasFocus());
}

TEST(GroupedForm, AFieldsOwnNameStays)
{
    AccountForm f;
    EXPECT_EQ(f.note->accessibleName(), QStringLiteral("Nota del conto"));
    // Asks through the accessibility interface, as a screen reader would, and finds the row's
    // label because this field had no name of its own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.name)->text(QAccessible::Name), QStringLiteral("Nome"));
}

TEST(GroupedForm, SeparatorsPartShownRowsOnly)
{
    test::TemporarySettings settings;
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    // Set before the form is made and before the card colour is read below, so that both belong to
    // the same theme.
    manager.setTheme(AppTheme::solarizedDark);
    GroupedForm form;
    GroupedFormSection* section = form.addSection();
    std::vector<GroupedFormRow*> rows;
    for (const char* label : {"Primo", "Secondo", "Terzo"})
        rows.push_back(section->addRow(QString::fromLatin1(label), new QCheckBox));
    form.resize(420, 300);
    form.show();
    QCoreApplication::processEvents();
    const QRgb card = themePalette().cardBackground.color().rgb();
    // Rows hold their label at the left and the toggle at the right: the middle of their bottom line is
    // a separator or plain card.
    const auto bottomMiddle = [&](const QImage& image, const GroupedFormRow* row) {
        const QRect r = inForm(form, row);
        return image.pixelColor(r.center().x(), r.bottom()).rgb();
    };

    QImage image = form.grab().toImage();
    EXPECT_NE(bottomMiddle(image, rows[0]), card);
    EXPECT_NE(bottomMiddle(image, rows[1]), card);
    // The last row leaves its bottom edge to the card's own border: no second line over it (the border
    // alone shows past the corner's curve and before the separator's inset).
    const QRect last = inForm(form, rows[2]);
    EXPECT_EQ(bottomMiddle(image, rows[2]), image.pixelColor(last.left() + 9, last.bottom()).rgb());

    // A hidden row in between: the rows around it are still parted.
    rows[1]->hide();
    QCoreApplication::processEvents();
    // An image is a snapshot, so the form is grabbed again after each change, once the events have
    // laid it out anew.
    image = form.grab().toImage();
    EXPECT_NE(bottomMiddle(image, rows[0]), card);
    EXPECT_LT(inForm(form, rows[0]).bottom(), inForm(form, rows[2]).top());
    // The last one hidden: the first row now ends on the border alone.
    rows[1]->show();
    rows[2]->hide();
    // Two rows are hidden now, so the first is the last one shown, although it has rows after it
    // in the section. A separator must go by what is shown, not by the row's number.
    rows[1]->hide();
    QCoreApplication::processEvents();
    image = form.grab().toImage();
    const QRect first = inForm(form, rows[0]);
    EXPECT_EQ(bottomMiddle(image, rows[0]), image.pixelColor(first.left() + 9, first.bottom()).rgb());
}

// With a custom palette the palette's window colour lies behind the cards; otherwise the system's.
TEST(GroupedForm, TheThemesWindowColourLiesBehindTheCards)
{
    test::TemporarySettings settings;
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    struct Case {
        AppTheme theme;
        QColor window;
        QColor card;
    };
    // The Solarized colours are written out as numbers, while for the light and dark themes the
    // expected values are the named colours of that appearance.
    const Case cases[] = {
        {AppTheme::solarizedLight, QColor(238, 232, 213), QColor(253, 246, 227)},
        {AppTheme::solarizedDark, QColor(0, 43, 54), QColor(7, 54, 66)},
        {AppTheme::light, namedColor(NamedColor::windowBackground, Appearance::light),
            namedColor(NamedColor::controlBackground, Appearance::light)},
        {AppTheme::dark, namedColor(NamedColor::windowBackground, Appearance::dark),
            namedColor(NamedColor::controlBackground, Appearance::dark)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.theme).toStdString());
        manager.setTheme(c.theme);
        // A new form for each theme, made after the theme is set, so nothing painted for the
        // previous one is carried over.
        AccountForm f;
        f.form.resize(420, 500);
        f.form.show();
        QCoreApplication::processEvents();
        const QImage image = f.form.grab().toImage();
        EXPECT_EQ(image.pixelColor(4, 4).rgb(), c.window.rgb());
        // The form is 500 high: this point is near its bottom edge, below the last card, while the
        // one before lies in the top corner.
        EXPECT_EQ(image.pixelColor(10, 490).rgb(), c.window.rgb());
        // Inside the card, between the label and the field.
        const QRect row = inForm(f.form, f.nameRow);
        EXPECT_EQ(image.pixelColor(row.center().x(), row.top() + 3).rgb(), c.card.rgb());
    }
}

TEST(GroupedForm, ASheetCanTakeTheFormsWholeHeight)
{
    AccountForm f;
    // Asked before the form is shown or has a size, as a sheet would when deciding how tall to be.
    const int height = f.form.heightForWidth(420);
    EXPECT_GT(height, 4 * 32);
    f.form.resize(420, height);
    f.form.show();
    QCoreApplication::processEvents();
    // At exactly the height asked for everything fits. If the answer were too small, the scroll
    // bar would appear.
    EXPECT_FALSE(f.form.verticalScrollBar()->isVisible());
    // The two ways of asking must agree: the hint's height is the one heightForWidth gives for the
    // hint's own width.
    EXPECT_EQ(f.form.sizeHint().height(), f.form.heightForWidth(f.form.sizeHint().width()));
    // A shorter window scrolls.
    f.form.resize(420, height / 2);
    // The scroll bar follows from the new layout, so the events must run before it is looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.form.verticalScrollBar()->isVisible());
}

} // namespace
