// The shared controls, rendered for real in every theme and in generated custom palettes, measured from
// their pixels: each control's boundary reaches 3:1 against what it sits on, each text 4.5:1 against its
// face (disabled texts too), and every kind of button shows a focus ring that changes its pixels by 3:1.
// A new theme or palette that loses a frame, a text or the focus fails here.

#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/destructive_button.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/ui/theme/contrast_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string_view>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// A custom palette generated from a hue, light or dark, as a user's own theme might be.
ThemePalette generatedPalette(int hue, bool dark)
{
    // The offset is added to the base hue and wrapped at 360, so hue 210 with offset 160 gives 10.
    // Saturation and lightness run from 0 to 255, as in QColor, so a lightness of 28 is about 11%.
    const auto hsl = [hue](int h, int s, int l, qreal alpha = 1.0) {
        QColor c = QColor::fromHsl((hue + h) % 360, s, l);
        c.setAlphaF(static_cast<float>(alpha));
        return ThemeColor::fixed(c);
    };
    // The dark variant keeps its first two colours at lightness 28 and 38 and its fourth at 200;
    // the light one turns this round with 225, 242 and 60. The third colour is half transparent in
    // both, so what it measures depends on what it is painted over.
    if (dark)
        return {hsl(0, 60, 28), hsl(0, 55, 38), hsl(0, 30, 120, 0.5), hsl(0, 20, 200), hsl(160, 180, 120),
            hsl(90, 150, 130), hsl(0, 200, 150), true};
    return {hsl(0, 70, 225), hsl(0, 90, 242), hsl(0, 30, 150, 0.5), hsl(0, 60, 60), hsl(180, 200, 150),
        hsl(90, 160, 60), hsl(0, 180, 90), true};
}

// One run of the suite. `desktop` is what the manager is told the desktop looks like, and
// `custom`, when set, is laid over `theme`; without it the theme shows its own colours.
struct ThemeCase {
    std::string name;
    AppTheme theme;
    Appearance desktop;
    std::optional<ThemePalette> custom;
};

// GoogleTest finds this by the argument's namespace and uses it to print the parameter of a failed
// test, which would otherwise come out as raw bytes.
void PrintTo(const ThemeCase& theme, std::ostream* out)
{
    *out << theme.name;
}

std::vector<ThemeCase> everyTheme()
{
    std::vector<ThemeCase> cases;
    // Each theme is taken once on a light desktop; a theme that follows the desktop therefore
    // needs the dark case added below.
    for (AppTheme theme : allAppThemes())
        cases.push_back({rawValue(theme).toStdString(), theme, Appearance::light, std::nullopt});
    cases.push_back({"system on a dark desktop", AppTheme::system, Appearance::dark, std::nullopt});
    // Two hues by two appearances give four cases, named like "custom hue 35 dark". The desktop's
    // appearance is matched to the palette's.
    for (int hue : {35, 210})
        for (bool dark : {false, true})
            cases.push_back({"custom hue " + std::to_string(hue) + (dark ? " dark" : " light"), AppTheme::system,
                dark ? Appearance::dark : Appearance::light, generatedPalette(hue, dark)});
    return cases;
}

// The controls every screen is built from, once on the window and once on a grouped form's card.
struct Controls {
    // The window is a member and becomes the parent of the widgets laid out in it, so the raw
    // pointers kept here stay valid as long as this object does and must not be deleted on their
    // own.
    explicit Controls(const Calendar& calendar)
    {
        // The window paints its own palette's background, which is what the controls outside the
        // card are measured against.
        window.setAutoFillBackground(true);
        window.setBackgroundRole(QPalette::Window);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        plain = new QPushButton(QStringLiteral("Annulla"));
        defaultButton = new QPushButton(QStringLiteral("Salva"));
        defaultButton->setDefault(true);
        destructive = new QPushButton(QStringLiteral("Elimina"));
        markDestructive(destructive);
        // Disabled controls are held to the same limits as enabled ones, so one of each sort is
        // kept beside its enabled counterpart.
        disabled = new QPushButton(QStringLiteral("Importa 0 movimenti"));
        disabled->setEnabled(false);
        flat = new QPushButton(QStringLiteral("Modifica"));
        // A flat button has no frame at rest, so `measure` asks only for its text.
        flat->setFlat(true);
        for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(defaultButton),
                 static_cast<QWidget*>(destructive), static_cast<QWidget*>(disabled), static_cast<QWidget*>(flat)})
            buttons->addWidget(w);
        buttons->addStretch(1);
        column->addLayout(buttons);

        auto* more = new QHBoxLayout;
        more->setSpacing(10);
        prominent = new ProminentButton(QStringLiteral("Nuovo movimento"));
        prominentOff = new ProminentButton(QStringLiteral("Esporta"));
        prominentOff->setEnabled(false);
        menu = new MenuButton(QStringLiteral("Tutte le categorie"), new QMenu);
        tool = new QToolButton;
        // Auto-raise likewise leaves the button without a frame until the mouse is over it, so
        // only its text is measured.
        tool->setAutoRaise(true);
        tool->setText(QStringLiteral("Togli"));
        // StrongFocus includes Tab, without which `tabInto` could not reach the button.
        tool->setFocusPolicy(Qt::StrongFocus);
        list = new QListWidget;
        list->addItems({QStringLiteral("Casa"), QStringLiteral("Spesa"), QStringLiteral("Svago")});
        list->setFixedSize(160, 64);
        for (QWidget* w : {static_cast<QWidget*>(prominent), static_cast<QWidget*>(prominentOff),
                 static_cast<QWidget*>(menu), static_cast<QWidget*>(tool), static_cast<QWidget*>(list)})
            more->addWidget(w);
        more->addStretch(1);
        column->addLayout(more);

        auto* fields = new QHBoxLayout;
        fields->setSpacing(10);
        addFields(fields, calendar, onWindow);
        column->addLayout(fields);
        note = new SecondaryLabel(QStringLiteral("Esempio: Estratto conto di marzo"));
        column->addWidget(note);

        card = new GroupedFormSection(QStringLiteral("Conto"));
        auto* row = new QWidget;
        auto* rowFields = new QHBoxLayout(row);
        rowFields->setContentsMargins(0, 0, 0, 0);
        rowFields->setSpacing(10);
        addFields(rowFields, calendar, onCard);
        card->addRow(row);
        auto* name = new QLineEdit(QStringLiteral("Estratto conto"));
        card->addRow(QStringLiteral("Nome"), name);
        // Added after the shared fields, so it is the last of `onCard`, and the segmented control
        // the one before it. The focus test finds both by these positions.
        onCard.push_back(name);
        column->addWidget(card);
        column->addStretch(1);
    }

    // Adds the same eleven controls to `row` and appends them to `into` in the order they stand.
    // The check box must stay first and the segmented control last, since the focus test counts on
    // both places.
    void addFields(QHBoxLayout* row, const Calendar& calendar, std::vector<QWidget*>& into)
    {
        auto* off = new QCheckBox(QStringLiteral("Entro una data"));
        auto* on = new QCheckBox(QStringLiteral("Ripeti"));
        on->setChecked(true);
        auto* radioOff = new QRadioButton(QStringLiteral("Una persona"));
        auto* radioOn = new QRadioButton(QStringLiteral("Un nucleo"));
        radioOn->setChecked(true);
        auto* field = new QLineEdit(QStringLiteral("Enel Energia"));
        auto* empty = new QLineEdit;
        // The placeholder is the only ink in this field, so it is measured as a text and must
        // reach the full text contrast.
        empty->setPlaceholderText(QStringLiteral("Facoltativa"));
        auto* fieldOff = new QLineEdit(QStringLiteral("Estratto"));
        fieldOff->setEnabled(false);
        auto* spin = new QSpinBox;
        spin->setValue(12);
        auto* day = new DayField(calendar);
        day->setDate(QDate(2026, 3, 15));
        auto* combo = new QComboBox;
        combo->addItem(QStringLiteral("Ogni mese"));
        auto* segments = new SegmentedControl({{QStringLiteral("expense"), QStringLiteral("Uscita")},
            {QStringLiteral("income"), QStringLiteral("Entrata")},
            {QStringLiteral("transfer"), QStringLiteral("Giro")}});
        // Index 1 is "Entrata", so the segment keyed `income` is the current one, and it is the
        // one the focus test tabs into.
        segments->setCurrentIndex(1);
        for (QWidget* w : {static_cast<QWidget*>(off), static_cast<QWidget*>(on), static_cast<QWidget*>(radioOff),
                 static_cast<QWidget*>(radioOn), static_cast<QWidget*>(field), static_cast<QWidget*>(empty),
                 static_cast<QWidget*>(fieldOff), static_cast<QWidget*>(spin), static_cast<QWidget*>(day),
                 static_cast<QWidget*>(combo), static_cast<QWidget*>(segments)}) {
            row->addWidget(w);
            into.push_back(w);
        }
        // Radio buttons in one row are one group per row.
        radioOff->setAutoExclusive(false);
        radioOn->setAutoExclusive(false);
    }

    // Lays the window out, shows it and returns its picture. Positions of widgets mean nothing
    // before this has run. The window is made active so that the controls show their active
    // colours and can take the keyboard focus. Callers read the picture at widget coordinates, one
    // pixel to a point.
    QImage show()
    {
        window.resize(1500, 360);
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        return window.grab().toImage();
    }

    // Moves an area from the widget's coordinates to the window's, which are the picture's. A null
    // area stands for the whole widget: for a control at (16, 16), no area starts at (16, 16) and
    // an area from (3, 3) starts at (19, 19).
    QRect inWindow(const QWidget* w, QRect area = {}) const
    {
        if (area.isNull())
            area = w->rect();
        return area.translated(w->mapTo(&window, QPoint(0, 0)));
    }

    QWidget window;
    QPushButton* plain;
    QPushButton* defaultButton;
    QPushButton* destructive;
    QPushButton* disabled;
    QPushButton* flat;
    ProminentButton* prominent;
    ProminentButton* prominentOff;
    MenuButton* menu;
    QToolButton* tool;
    QListWidget* list;
    SecondaryLabel* note;
    GroupedFormSection* card;
    std::vector<QWidget*> onWindow;
    std::vector<QWidget*> onCard;
};

// What lies around a control: the pixel just above its top edge, in the middle.
QColor surroundingColor(const QImage& image, const QRect& control)
{
    // Two pixels up leaves one row between the sample and the control, so an edge softened into
    // its neighbour is not taken for the surroundings. The layouts must keep at least that much
    // space above a control.
    return image.pixelColor(control.center().x(), control.top() - 2);
}

// How a control's edge stands out: along the middle of its top and left edges, the strongest of the
// first three pixels inwards at each point, and the weaker edge's median of those.
double edgeContrast(const QImage& image, const QRect& edge, const QColor& around)
{
    // Sorts its own copy. With an even count it takes the upper of the two middle values, and with
    // none it answers 1, no contrast at all, so an edge too small to sample fails rather than
    // passes.
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 1.0 : values[values.size() / 2];
    };
    std::vector<double> top;
    // Only the middle 40% of the edge is sampled, which keeps rounded corners out: an edge from x
    // = 16, 100 wide, is read from 46 to 86. Three pixels of depth find a frame that is drawn a
    // little inside the rectangle.
    for (int x = edge.left() + edge.width() * 3 / 10; x <= edge.left() + edge.width() * 7 / 10; ++x)
        top.push_back(test::strongestInk(image, QRect(x, edge.top(), 1, 3), around).contrast);
    std::vector<double> left;
    for (int y = edge.top() + edge.height() * 3 / 10; y <= edge.top() + edge.height() * 7 / 10; ++y)
        left.push_back(test::strongestInk(image, QRect(edge.left(), y, 3, 1), around).contrast);
    // The weaker edge decides, so a line along one side is not enough: 4.2 on the top and 1.3 on
    // the left answers 1.3.
    return std::min(median(top), median(left));
}

// Asks the widget's style where it draws the box or the dot, in the widget's coordinates. Radio
// buttons and check boxes have separate elements in the style, so the kind has to be told apart
// first.
QRect indicatorOf(const QWidget* w)
{
    QStyleOptionButton option;
    option.initFrom(w);
    const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
    return w->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, w);
}

// A result carries the limit it must reach, so boundaries and texts can be checked in one loop.
struct Measured {
    std::string what;
    double contrast;
    double wanted;
};

// Takes one picture and reads every contrast from it. The picture has to come first, as showing
// the window is what gives the widgets the geometry used below.
std::vector<Measured> measure(Controls& c)
{
    const QImage image = c.show();
    std::vector<Measured> out;
    // `area` narrows the edge that is measured, but the surroundings are still sampled above the
    // whole widget.
    const auto boundary = [&](const std::string& what, const QWidget* w, QRect area = {}) {
        const QRect edge = c.inWindow(w, area);
        out.push_back(
            {what + " boundary", edgeContrast(image, edge, surroundingColor(image, c.inWindow(w))), boundaryContrast});
    };
    // A text against the face it lies on, sampled just inside the face beside the text.
    const auto text = [&](const std::string& what, const QWidget* w, QPoint faceAt, QRect area = {}) {
        // Without an area, 4 pixels at the sides and 3 above and below are left out, so that the
        // frame is not mistaken for the text's ink.
        const QRect region = c.inWindow(w, area.isNull() ? w->rect().adjusted(4, 3, -4, -3) : area);
        const QColor face = image.pixelColor(c.inWindow(w).topLeft() + faceAt);
        out.push_back({what + " text", test::strongestInk(image, region, face).contrast, textContrast});
    };
    const auto faceLeft = [](const QWidget* w) { return QPoint(5, w->height() / 2); };

    for (QPushButton* b : {c.plain, c.defaultButton, c.destructive, c.disabled}) {
        boundary(b->text().toStdString(), b);
        text(b->text().toStdString(), b, faceLeft(b));
    }
    text("flat", c.flat, faceLeft(c.flat));
    for (ProminentButton* b : {c.prominent, c.prominentOff}) {
        // The boundary is looked for 3 pixels inside the widget, and the face is sampled at 6,
        // further in than that edge.
        boundary(b->text().toStdString(), b, b->rect().adjusted(3, 3, -3, -3));
        text(b->text().toStdString(), b, QPoint(6, b->height() / 2), b->rect().adjusted(10, 6, -10, -6));
    }
    boundary("menu button", c.menu);
    text("menu button", c.menu, faceLeft(c.menu));
    text("tool button", c.tool, QPoint(2, c.tool->height() / 2));
    // The face is read near the right end, which a text starting at the left leaves blank.
    text("note", c.note, QPoint(c.note->width() - 2, c.note->height() / 2));

    for (auto [place, widgets] : {std::pair {"window", &c.onWindow}, std::pair {"card", &c.onCard}})
        for (QWidget* w : *widgets) {
            const std::string what
                = std::string(w->metaObject()->className()) + " on the " + place + " " + w->objectName().toStdString();
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                // The boundary that counts here is the indicator's, not the widget's rectangle,
                // which has no frame.
                boundary(what + " " + static_cast<QAbstractButton*>(w)->text().toStdString(), w, indicatorOf(w));
                const QRect indicator = indicatorOf(w);
                // The face is read just past the indicator and the text from one pixel further:
                // with the indicator's right side at 15, the face is at 18 and the text starts at
                // 19.
                text(what, w, QPoint(indicator.right() + 3, w->height() / 2),
                    w->rect().adjusted(indicator.right() + 4, 0, 0, 0));
            } else if (auto* segments = qobject_cast<SegmentedControl*>(w)) {
                boundary(what, w);
                // Each segment is read against its own face, since the current one may be filled
                // differently from the others.
                for (QAbstractButton* s : segments->findChildren<QAbstractButton*>())
                    text(what + " " + s->text().toStdString(), s, QPoint(3, s->height() / 2));
            } else {
                boundary(what, w);
                const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
                // A field's face is sampled inside its frame, before the text starts; a combo box's
                // above its label, which starts close to the frame.
                const QPoint faceAt = field ? QPoint(3, w->height() / 2) : QPoint(w->width() / 2, 3);
                // The right end is left out so that arrows there do not pass for text: a third of
                // a field, 40 pixels of 120, and 20 pixels of a combo box.
                text(what + (w->isEnabled() ? "" : " disabled"), w, faceAt,
                    w->rect().adjusted(3, 3, field ? -w->width() / 3 : -20, -3));
            }
        }
    return out;
}

class ControlContrast : public testing::TestWithParam<ThemeCase> {
protected:
    // Runs before the test builds its controls, so they are created under the theme being tested.
    // A case without a custom palette passes an empty override.
    void SetUp() override
    {
        manager.setSystemAppearance(GetParam().desktop);
        manager.setTheme(GetParam().theme);
        manager.setPaletteOverride(GetParam().custom);
    }
    void TearDown() override { manager.setPaletteOverride(std::nullopt); }

    // Declared before the manager, which is built on its store and must be destroyed first.
    test::TemporarySettings settings;
    // The manual source takes the desktop's appearance from `SetUp`, so the results do not depend
    // on the machine's own setting.
    ThemeManager manager {settings.store(), ThemeManager::SystemAppearanceSource::manual};
    Calendar calendar = *Calendar::named("Europe/Rome");
};

TEST_P(ControlContrast, EveryBoundaryAndTextOfTheSharedControlsReadsInThisTheme)
{
    Controls controls(calendar);
    // Every shortfall is reported in one run, named by its control, because the check does not
    // stop at the first.
    for (const Measured& m : measure(controls))
        EXPECT_GE(m.contrast, m.wanted) << m.what;
}

// Gives `widget` the focus as the Tab key does: from a tab stop before it. Qt marks a window as showing
// keyboard focus only while it handles a real Tab (or a shortcut); setFocus(Qt::TabFocusReason) called
// by a program does not, so the ring would never be asked for. A date field takes Tab for its own
// sections, so the Tab starts from a simpler control and goes on until it arrives.
void tabInto(QWidget* widget)
{
    // A proxy would pass the focus on to another widget, and a spin box's inner editor, whose
    // parent is the spin box, would treat Tab as the spin box does; neither is a reliable place to
    // start from.
    const auto simpleStop = [widget](QWidget* w) {
        return w != widget && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->focusProxy() && !qobject_cast<QAbstractSpinBox*>(w)
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    };
    // The focus chain is a ring, so the walk backwards ends at the latest when it comes round to
    // `widget` itself.
    QWidget* previous = widget->previousInFocusChain();
    while (previous != widget && !simpleStop(previous))
        previous = previous->previousInFocusChain();
    previous->setFocus(Qt::OtherFocusReason);
    // Each Tab goes to whatever has the focus by then, as with a real keyboard. Eight steps leave
    // room for stops and date sections on the way; a widget still not reached is caught by the
    // caller's check on the focus.
    for (int step = 0; step < 8 && !widget->hasFocus(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
}

// Every kind of control the screens use shows where the keyboard focus is: the ring's pixels differ by
// 3:1 from the same pixels unfocused, all around the control (around the keyboard's row in a list).
TEST_P(ControlContrast, EveryKindOfButtonShowsItsFocus)
{
    Controls controls(calendar);
    // `onCard` holds the eleven shared fields and then the name, twelve in all, so the segmented
    // control is at index 10. A change in that order makes the cast give null, and the next line
    // stops the test.
    auto* segments = qobject_cast<SegmentedControl*>(controls.onCard.at(controls.onCard.size() - 2));
    ASSERT_NE(segments, nullptr);
    // Finds the first control whose class has exactly this name, namespace included; a subclass
    // does not match. The string view makes the comparison one of text rather than of pointers. A
    // missing class gives null, which fails in the loop below.
    const auto onWindow = [&](const char* className) {
        const auto found = std::find_if(controls.onWindow.begin(), controls.onWindow.end(),
            [&](QWidget* w) { return w->metaObject()->className() == std::string_view(className); });
        return found == controls.onWindow.end() ? nullptr : *found;
    };
    // The names are more than labels: "segmented control" and "list" are compared below to choose
    // the area where the ring is looked for.
    const std::vector<std::pair<std::string, QWidget*>> kinds {{"push button", controls.plain},
        {"default button", controls.defaultButton}, {"destructive button", controls.destructive},
        {"flat button", controls.flat}, {"prominent button", controls.prominent}, {"menu button", controls.menu},
        {"tool button", controls.tool},
        {"segmented control", segments->findChild<QAbstractButton*>(QStringLiteral("income"))},
        {"check box", controls.onWindow.front()}, {"radio button", onWindow("QRadioButton")},
        {"combo box", onWindow("QComboBox")}, {"date field", onWindow("orvanta::ui::DayField")},
        {"list", controls.list}, {"text field", controls.onCard.back()}};
    controls.show();
    for (const auto& [kind, widget] : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_NE(widget, nullptr);
        // Taking the focus to the window clears the ring of the control tested before, so the
        // first picture shows this one unfocused.
        controls.window.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const QImage before = controls.window.grab().toImage();
        tabInto(widget);
        ASSERT_TRUE(widget->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
        const QImage after = controls.window.grab().toImage();
        // The focus is on one segment, but the ring is looked for around the whole control.
        QWidget* outline = kind == "segmented control" ? static_cast<QWidget*>(segments) : widget;
        QRect area = controls.inWindow(outline);
        // A row's rectangle is in the viewport's coordinates, not the list's. It is read only
        // after the focus has arrived, because a list with no current row gets one then.
        if (kind == "list")
            area = controls.inWindow(controls.list->viewport(),
                controls.list->visualRect(controls.list->currentIndex()));
        // Counts pixels that differ between the two pictures, wherever they lie in the area. A
        // button of 80 by 30 needs 110 of them, while a complete ring one pixel wide has 216.
        int changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (contrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)) >= boundaryContrast)
                    ++changed;
        // A ring all around is at least as many pixels as the control's half perimeter.
        EXPECT_GE(changed, area.width() + area.height()) << "pixels changed: " << changed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ControlContrast, testing::ValuesIn(everyTheme()), [](const testing::TestParamInfo<ThemeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "custom hue
        // 35 light" becomes "custom_hue_35_light". They must also stay distinct once replaced.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
