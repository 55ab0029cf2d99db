/*
 * Checks themes from their stored name down to painted pixels. A theme picks a palette and may
 * force an appearance; the manager resolves that palette for the appearance in force and installs
 * the result as the application palette. The painting tests mostly draw the same thing by two
 * routes into separate images and compare the pixels. The application palette and
 * ThemeManager::current() are shared by the whole process, so each manager here is a local that
 * ends with its own test.
 */
#include "app/model/settings_store.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/theme/theme_palette.h"
#include "app/ui/theme/theme_style.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/support/image_difference.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor::fromRgb(r, g, b);
}

// The separator's opacity is held apart from its colour because the two are compared differently:
// the channels exactly, the alpha within a tolerance.
struct FixedColors {
    const char* name;
    const ThemePalette* palette;
    QColor window, card, separator, text, accent, income, expense;
    float separatorOpacity;
};

TEST(ThemePalette, SolarizedPalettesHoldTheirFixedColours)
{
    const FixedColors cases[] = {
        {"solarizedLight", &ThemePalette::solarizedLight(), rgb(238, 232, 213), rgb(253, 246, 227), rgb(147, 161, 161),
            rgb(7, 54, 66), rgb(38, 139, 210), rgb(95, 111, 0), rgb(184, 40, 31), 0.5f},
        {"solarizedDark", &ThemePalette::solarizedDark(), rgb(0, 43, 54), rgb(7, 54, 66), rgb(88, 110, 117),
            rgb(147, 161, 161), rgb(38, 139, 210), rgb(163, 184, 28), rgb(244, 122, 112), 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ThemePalette& p = *c.palette;
        EXPECT_TRUE(p.isCustom);
        // Fixed colours do not follow the appearance.
        for (Appearance a : {Appearance::light, Appearance::dark}) {
            EXPECT_EQ(p.windowBackground.resolve(a), c.window);
            EXPECT_EQ(p.cardBackground.resolve(a), c.card);
            EXPECT_EQ(p.primaryText.resolve(a), c.text);
            EXPECT_EQ(p.accent.resolve(a), c.accent);
            EXPECT_EQ(p.income.resolve(a), c.income);
            EXPECT_EQ(p.expense.resolve(a), c.expense);
            const QColor separator = p.separator.resolve(a);
            // QColor::rgb() reports an opaque value, so this compares the three channels alone and
            // leaves the opacity to the next check.
            EXPECT_EQ(separator.rgb(), c.separator.rgb());
            // The tolerance has room for an alpha rounded to eight bits: 0.5 kept as 128/255 is
            // 0.50196, just under 0.002 away.
            EXPECT_NEAR(separator.alphaF(), c.separatorOpacity, 0.002);
        }
    }
}

// Unlike the Solarized palettes, this one must resolve differently for light and dark. Its income
// and expense have to be the named colours, so a palette with its own copy of different values
// fails.
TEST(ThemePalette, StandardPaletteFollowsTheAppearance)
{
    const ThemePalette& p = ThemePalette::standard();
    EXPECT_FALSE(p.isCustom);
    EXPECT_NE(p.windowBackground.resolve(Appearance::light), p.windowBackground.resolve(Appearance::dark));
    EXPECT_NE(p.primaryText.resolve(Appearance::light), p.primaryText.resolve(Appearance::dark));
    EXPECT_EQ(p.income.resolve(Appearance::light), namedColor(NamedColor::amountIncome, Appearance::light));
    EXPECT_EQ(p.expense.resolve(Appearance::dark), namedColor(NamedColor::amountExpense, Appearance::dark));
}

TEST(ThemePalette, EqualityComparesEveryColourAndIsCustom)
{
    EXPECT_EQ(ThemePalette::standard(), ThemePalette::standard());
    EXPECT_NE(ThemePalette::standard(), ThemePalette::solarizedLight());
    EXPECT_NE(ThemePalette::solarizedLight(), ThemePalette::solarizedDark());

    ThemePalette custom = ThemePalette::standard();
    // Only the flag changes here, so equality cannot rest on the colours alone.
    custom.isCustom = true;
    EXPECT_NE(custom, ThemePalette::standard());

    ThemePalette otherSeparator = ThemePalette::solarizedDark();
    // The channels are those of the Solarized dark separator and only the opacity moves, from 0.6
    // to 0.5. Opacity therefore has to take part in the comparison.
    otherSeparator.separator = ThemeColor::fixed(srgb(88, 110, 117, 0.5));
    EXPECT_NE(otherSeparator, ThemePalette::solarizedDark());

    // A fixed colour equal to what a named colour resolves to is still another colour.
    ThemePalette resolved = ThemePalette::standard();
    resolved.accent = ThemeColor::fixed(ThemePalette::standard().accent.resolve(Appearance::light));
    EXPECT_NE(resolved, ThemePalette::standard());
}

TEST(AppTheme, RawValuesTitlesPalettesAndAppearances)
{
    // An appearance of nullopt marks the theme that forces none and leaves the choice to the
    // desktop.
    struct Case {
        AppTheme theme;
        const char* raw;
        const char* title;
        const ThemePalette* palette;
        std::optional<Appearance> appearance;
    };
    // The rows stand in the order allAppThemes() must return, since the loop below pairs the two
    // by index.
    const Case cases[] = {
        {AppTheme::system, "system", "Automatico", &ThemePalette::standard(), std::nullopt},
        {AppTheme::light, "light", "Chiaro", &ThemePalette::standard(), Appearance::light},
        {AppTheme::dark, "dark", "Scuro", &ThemePalette::standard(), Appearance::dark},
        {AppTheme::solarizedLight, "solarizedLight", "Solarized chiaro", &ThemePalette::solarizedLight(),
            Appearance::light},
        {AppTheme::solarizedDark, "solarizedDark", "Solarized scuro", &ThemePalette::solarizedDark(), Appearance::dark},
    };
    // An ASSERT, because the loop indexes allAppThemes() by row: with a shorter list, going on
    // would read past its end.
    ASSERT_EQ(allAppThemes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allAppThemes()[i], c.theme);
        EXPECT_EQ(rawValue(c.theme), QLatin1String(c.raw));
        EXPECT_EQ(appThemeFromRawValue(QLatin1String(c.raw)), c.theme);
        EXPECT_EQ(title(c.theme), QString::fromUtf8(c.title));
        // Addresses are compared, not values: palette() must hand out the shared instance, and
        // system, light and dark all have to give the same one.
        EXPECT_EQ(&palette(c.theme), c.palette);
        EXPECT_EQ(forcedAppearance(c.theme), c.appearance);
    }
    // Near misses: a bare prefix, an empty text, a wrong capital, a trailing space and a missing
    // capital. The match is exact, with no trimming or case folding.
    for (const char* text : {"Solarized", "", "System", "dark ", "solarizeddark"})
        EXPECT_EQ(appThemeFromRawValue(QLatin1String(text)), std::nullopt) << text;
}

TEST(AppTheme, StoredThemeReadsBackAndUnknownValuesGiveAutomatico)
{
    test::TemporarySettings settings;
    // Nothing has been stored yet, so this is the default for a missing value.
    EXPECT_EQ(storedAppTheme(settings.store()), AppTheme::system);

    storeAppTheme(settings.store(), AppTheme::solarizedDark);
    settings.reopen();
    EXPECT_EQ(storedAppTheme(settings.store()), AppTheme::solarizedDark);
    // The key and the text are checked as well as the round trip, because the manager tests below
    // write the setting directly under this key.
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("appTheme")), QStringLiteral("solarizedDark"));

    // The setting may hold an unknown text, a number or even a list. Each has to fall back to the
    // system theme.
    for (const QVariant& stored : {QVariant(QStringLiteral("Solarized")), QVariant(42),
             QVariant(QStringList {QStringLiteral("a"), QStringLiteral("b")})}) {
        settings.store().setValue(QStringLiteral("appTheme"), stored);
        settings.reopen();
        EXPECT_EQ(storedAppTheme(settings.store()), AppTheme::system) << stored.toString().toStdString();
        EXPECT_EQ(title(storedAppTheme(settings.store())), QStringLiteral("Automatico"));
    }
}

// The store is a fixture member while each manager is a local of a test body. The manager is thus
// destroyed first, and the store it was given outlives it.
class ThemeManagerTest : public ::testing::Test {
protected:
    // Reads what reached QApplication rather than what themePalette() reports, so a palette that
    // was chosen but not installed is caught.
    QColor applicationWindowColor() const { return QApplication::palette().color(QPalette::Window); }
    test::TemporarySettings settings;
};

TEST_F(ThemeManagerTest, WithoutManagerScreensReadTheStandardPalette)
{
    // A manager still alive from elsewhere would supply its own palette to the next line, and the
    // fallback would go untested.
    ASSERT_EQ(ThemeManager::current(), nullptr);
    EXPECT_EQ(themePalette(), ThemePalette::standard());
}

TEST_F(ThemeManagerTest, AppliesTheStoredThemeToTheWholeApplication)
{
    // The theme is stored before the manager exists, so the manager has to read the setting when
    // it is built; no later write announces it.
    storeAppTheme(settings.store(), AppTheme::solarizedDark);
    // With the manual source, the tests supply the desktop's preference through
    // setSystemAppearance().
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    // Solarized dark forces the dark appearance whatever the desktop prefers.
    manager.setSystemAppearance(Appearance::light);
    EXPECT_EQ(ThemeManager::current(), &manager);
    EXPECT_EQ(themePalette(), ThemePalette::solarizedDark());
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    EXPECT_EQ(applicationWindowColor(), rgb(0, 43, 54));
    // The selection is the theme's blue, deepened just enough for the white text drawn on it (white on
    // the blue itself is 3.7:1).
    const QColor selection = QApplication::palette().color(QPalette::Highlight);
    // Darkened channels are rounded to whole steps, which can shift the hue slightly; two degrees
    // still tell this blue from another colour.
    EXPECT_NEAR(selection.hslHue(), rgb(38, 139, 210).hslHue(), 2);
    EXPECT_GE(contrastRatio(selection, Qt::white), textContrast);
    // The upper bound keeps the deepening small. A selection darkened almost to black would pass
    // the check above, but fails here once it exceeds the threshold by 0.2.
    EXPECT_LT(contrastRatio(selection, Qt::white), textContrast + 0.2);
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), rgb(147, 161, 161));
}

// An accent white text already reads on is the selection colour as it is.
TEST_F(ThemeManagerTest, AnAccentThatCarriesWhiteTextIsTheSelectionAsItIs)
{
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    ThemePalette deep = ThemePalette::solarizedLight();
    // White on this blue is about 7.8:1, well above the 4.5:1 that text needs, so there is no
    // reason to darken it.
    deep.accent = ThemeColor::fixed(rgb(0, 82, 155));
    manager.setPaletteOverride(deep);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), rgb(0, 82, 155));
    EXPECT_EQ(QApplication::palette().color(QPalette::HighlightedText), QColor(Qt::white));
    manager.setPaletteOverride(std::nullopt);
}

// The setting is written through the store, not through setTheme(), so the manager has to notice
// changes it did not make itself. Alongside, the test counts how often themeChanged is emitted.
TEST_F(ThemeManagerTest, FollowsEveryWriterOfTheSetting)
{
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    manager.setSystemAppearance(Appearance::dark);
    EXPECT_EQ(manager.theme(), AppTheme::system);
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    int changes = 0;
    // Connected after the first setSystemAppearance(), so the count starts from the system theme
    // with dark in force.
    QObject::connect(&manager, &ThemeManager::themeChanged, [&changes] { ++changes; });

    // "light" and "dark" share the standard palette; only the appearance and its colours differ.
    settings.store().setValue(QStringLiteral("appTheme"), QStringLiteral("light"));
    EXPECT_EQ(themePalette(), ThemePalette::standard());
    EXPECT_EQ(currentAppearance(), Appearance::light);
    EXPECT_EQ(applicationWindowColor(), namedColor(NamedColor::windowBackground, Appearance::light));

    settings.store().setValue(QStringLiteral("appTheme"), QStringLiteral("dark"));
    EXPECT_EQ(themePalette(), ThemePalette::standard());
    EXPECT_EQ(applicationWindowColor(), namedColor(NamedColor::windowBackground, Appearance::dark));

    // Back to "system": the desktop's preference holds again at once.
    manager.setSystemAppearance(Appearance::light);
    // The new preference must be remembered without showing: the dark theme still forces its own
    // appearance. It takes effect when the system theme returns below.
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    settings.store().setValue(QStringLiteral("appTheme"), QStringLiteral("system"));
    EXPECT_EQ(currentAppearance(), Appearance::light);
    EXPECT_EQ(applicationWindowColor(), namedColor(NamedColor::windowBackground, Appearance::light));
    // One signal for each theme written: light, dark and system. The desktop's change made under
    // the forced dark theme adds none.
    EXPECT_EQ(changes, 3);

    // A later change of the desktop's preference reaches the application while "system" is chosen.
    manager.setSystemAppearance(Appearance::dark);
    EXPECT_EQ(applicationWindowColor(), namedColor(NamedColor::windowBackground, Appearance::dark));
    // Here the theme stays the same and only the resolved colours change, yet listeners must still
    // be told.
    EXPECT_EQ(changes, 4);

    // An unknown stored value is the default theme.
    settings.store().setValue(QStringLiteral("appTheme"), QStringLiteral("Solarized"));
    EXPECT_EQ(manager.theme(), AppTheme::system);
}

TEST_F(ThemeManagerTest, WidgetsReceiveTheNewPalette)
{
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    QWidget window;
    // The child sets no palette of its own, so the colours it reports are those that came down
    // from the application.
    QWidget child(&window);
    manager.setTheme(AppTheme::solarizedLight);
    // Qt hands the new application palette to existing widgets through the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(child.palette().color(QPalette::Window), rgb(238, 232, 213));
    // Base carries the palette's card colour, while Window carries its window background.
    EXPECT_EQ(child.palette().color(QPalette::Base), rgb(253, 246, 227));
    // The second switch shows that existing widgets follow later changes too, not just the first.
    manager.setTheme(AppTheme::solarizedDark);
    QCoreApplication::processEvents();
    EXPECT_EQ(child.palette().color(QPalette::Window), rgb(0, 43, 54));
}

TEST(CardBackground, BorderLiesWhollyInsideTheCard)
{
    const ThemePalette& palette = ThemePalette::solarizedDark();
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before any pixel is read back.
        QPainter painter(&image);
        paintCardBackground(painter, QRectF(image.rect()), 12, palette, Appearance::dark);
    }
    const QColor card = palette.cardBackground.resolve(Appearance::dark);
    const QColor separator = palette.separator.resolve(Appearance::dark);
    // The border is the translucent separator blended over the fill, channel by channel: card +
    // (separator - card) × alpha. For red that is 7 + (88 - 7) × 0.6 = 55.6 out of 255. The
    // channel is passed in as a function so that one formula serves all three.
    const auto expectedBorder
        = [&](auto channel) { return channel(card) + (channel(separator) - channel(card)) * separator.alphaF(); };
    // The outermost column of the edge's straight part is the 1-point border over the fill…
    const QColor edge = image.pixelColor(0, 40);
    // Full alpha shows that the fill reaches the outermost column beneath the border. The
    // separator alone on the clear image would leave an alpha of 0.6.
    EXPECT_EQ(edge.alpha(), 255);
    EXPECT_NEAR(edge.redF(), expectedBorder([](const QColor& c) { return c.redF(); }), 0.01);
    EXPECT_NEAR(edge.greenF(), expectedBorder([](const QColor& c) { return c.greenF(); }), 0.01);
    EXPECT_NEAR(edge.blueF(), expectedBorder([](const QColor& c) { return c.blueF(); }), 0.01);
    // The card fills the 120 by 80 image, so column 119 is its right edge and row 0 its top. Both
    // must match the left edge exactly, which a border lying partly outside the card would not
    // guarantee.
    EXPECT_EQ(image.pixelColor(119, 40), edge);
    EXPECT_EQ(image.pixelColor(60, 0), edge);
    // …and the border is one point wide: the next pixel is the fill.
    EXPECT_EQ(image.pixelColor(1, 40), card);
    EXPECT_EQ(image.pixelColor(60, 40), card);
    // The corners are rounded: the very corner stays clear.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(119, 79).alpha(), 0);
}

// A pattern that changes from pixel to pixel: (0, 0) is 0, 0, 0 while (1, 0) is 7, 0, 3. A corner
// pixel blended in the wrong share or taken from the wrong place then shows up, where a flat
// backdrop could hide it. The pixels are opaque, so premultiplication leaves them unchanged.
QImage backdrop(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    return image;
}

// Each panel is painted twice over the same backdrop, once by paintTintedPanel() and once as an
// antialiased outline built by hand. No channel may differ by more than 2, which leaves room for
// rounding but not for a misplaced edge.
TEST(CardBackground, PanelsPaintAsTheirOutlineWouldAtAnyPlaceScaleAndRadius)
{
    struct Case {
        const char* name;
        QRectF rect;
        qreal radius;
        QTransform transform;
        QColor tint;
        qreal fillOpacity;
    };
    const QColor blue = rgb(38, 139, 210);
    // The rows vary what decides where edges and corners fall: whole and fractional places,
    // translation, scale and radius. Two rows ask for a radius that does not fit: a card 18 high
    // has room for 9 at most, and one of 14 by 14 for 7, while both ask for 12.
    const Case cases[] = {
        {"card on whole pixels", QRectF(10, 12, 180, 90), 12, {}, blue, 0.12},
        {"moved by a whole translation", QRectF(3, 4, 150, 70), 8, QTransform::fromTranslate(17, 9), blue, 0.12},
        {"half-pixel radius", QRectF(0, 0, 120, 60), 6.5, {}, rgb(184, 40, 31), 0.3},
        {"square corners", QRectF(5, 5, 100, 40), 0, {}, blue, 0.5},
        {"radius clamped to a short card", QRectF(20, 20, 160, 18), 12, {}, blue, 0.12},
        {"smaller than its corners", QRectF(20, 20, 14, 14), 12, {}, blue, 0.12},
        {"fractional place", QRectF(10.5, 12.25, 150, 70), 10, {}, blue, 0.12},
        {"moved by a fractional translation", QRectF(10, 12, 150, 70), 10, QTransform::fromTranslate(0.5, 0), blue,
            0.12},
        {"scaled twice", QRectF(5, 5, 90, 50), 8, QTransform::fromScale(2, 2), blue, 0.12},
        {"translucent fill", QRectF(10, 12, 160, 80), 9, {}, QColor(95, 111, 0, 140), 0.8},
    };
    const QSize size(220, 140);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is the colour handed to the panel as its background. It deliberately differs from
        // the pattern actually in the image, so the two cannot be confused unnoticed.
        const QColor back = rgb(200, 210, 220);
        QImage drawn = backdrop(size);
        {
            QPainter painter(&drawn);
            painter.setTransform(c.transform);
            paintTintedPanel(painter, c.rect, c.radius, c.tint, c.fillOpacity, 0.6, back);
        }
        // The outline itself: the fill, then the edge's ring over it.
        QImage outlined = backdrop(size);
        {
            QPainter painter(&outlined);
            painter.setTransform(c.transform);
            const QColor fill = flattened(withOpacity(c.tint, c.fillOpacity), back);
            // The edge is flattened over the fill, not over the background, because that is what
            // it is drawn on.
            const QColor edge = flattened(withOpacity(c.tint, 0.6), fill);
            painter.setRenderHint(QPainter::Antialiasing);
            // QPainter's default pen would trace a black line along the path. The edge has to come
            // from strokeInside() alone.
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPath(roundedRectPath(c.rect, c.radius));
            strokeInside(painter, c.rect, c.radius, edge, 1);
        }
        EXPECT_LE(test::largestChannelDifference(drawn, outlined), 2);
    }
}

// Palettes are painted in turn with the same rectangle and radius, so only the colours tell one
// card from the next. Corners carried over from the previous palette would differ from the outline
// and fail.
TEST(CardBackground, EachThemeColourKeepsItsOwnCorners)
{
    const QRectF card(4, 4, 100, 60);
    for (const ThemePalette* palette : {&ThemePalette::solarizedDark(), &ThemePalette::solarizedLight()}) {
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            QImage drawn = backdrop(QSize(110, 70));
            // QImage copies share their pixels until one is painted on, so both images start from
            // the same backdrop and then part.
            QImage outlined = drawn;
            {
                QPainter painter(&drawn);
                paintCardBackground(painter, card, 12, *palette, appearance);
            }
            {
                // A fractional translation this small moves nothing a pixel holds, yet takes the outline.
                QPainter painter(&outlined);
                painter.setTransform(QTransform::fromTranslate(1e-9, 0));
                paintCardBackground(painter, card, 12, *palette, appearance);
            }
            EXPECT_LE(test::largestChannelDifference(drawn, outlined), 2);
        }
    }
}

// Item texts drawn from kept lines leave the pixels Fusion's drawText leaves, and whatever a kept line
// cannot hold (mnemonics, breaks, tabs, wrapping) is still drawn by Fusion.
TEST(ThemeStyleText, ItemTextsLeaveThePixelsFusionLeaves)
{
    ThemeStyle theme;
    // QStyleFactory::create() passes ownership to the caller, hence the unique_ptr.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    // The two roles and the painter's pen set below all have different colours, so text drawn in
    // the wrong one changes the pixels. Without a group, setColor() sets the disabled colours as
    // well.
    palette.setColor(QPalette::WindowText, QColor(30, 30, 40));
    palette.setColor(QPalette::ButtonText, QColor(200, 40, 30));
    struct Case {
        const char* what;
        QString text;
        QRect rect;
        int flags;
        // NoRole means the text takes the painter's current pen instead of a palette colour.
        QPalette::ColorRole role;
        Qt::LayoutDirection direction;
    };
    // Long enough not to fit on one line of the rectangles that use it: one row lets it overflow,
    // the other wraps it.
    const QString note = QStringLiteral("PAGAMENTO POS 12/03 ESSELUNGA MILANO VIALE PIAVE CARTA *4821 EUR 45,20");
    const Case cases[] = {
        {"left", QStringLiteral("Saldo"), {4, 2, 200, 28}, Qt::AlignLeft | Qt::AlignVCenter, QPalette::WindowText,
            Qt::LeftToRight},
        {"right, the pen's colour", QStringLiteral("−1.234,56 €"), {4, 2, 200, 28}, Qt::AlignRight | Qt::AlignVCenter,
            QPalette::NoRole, Qt::LeftToRight},
        {"centred button text", QStringLiteral("Annulla"), {0, 0, 240, 40}, Qt::AlignCenter | Qt::TextShowMnemonic,
            QPalette::ButtonText, Qt::LeftToRight},
        {"a mnemonic", QStringLiteral("&Apri"), {0, 0, 240, 40}, Qt::AlignCenter | Qt::TextShowMnemonic,
            QPalette::ButtonText, Qt::LeftToRight},
        {"an ampersand without mnemonics", QStringLiteral("Casa & bollette"), {4, 0, 240, 40},
            Qt::AlignLeft | Qt::AlignTop, QPalette::WindowText, Qt::LeftToRight},
        {"overflowing", note, {4, 0, 120, 30}, Qt::AlignLeft | Qt::AlignVCenter, QPalette::WindowText, Qt::LeftToRight},
        {"wrapped", note, {4, 0, 200, 60}, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QPalette::WindowText,
            Qt::LeftToRight},
        {"two lines", QStringLiteral("prima\nseconda"), {4, 0, 200, 60}, Qt::AlignLeft | Qt::AlignTop,
            QPalette::WindowText, Qt::LeftToRight},
        {"a tab", QStringLiteral("a\tb"), {4, 0, 200, 30}, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
            QPalette::WindowText, Qt::LeftToRight},
        {"right to left", QStringLiteral("مرحبا"), {4, 0, 200, 30}, Qt::AlignLeft | Qt::AlignVCenter,
            QPalette::WindowText, Qt::RightToLeft},
        {"bottom", QStringLiteral("Ristoranti"), {4, 0, 200, 44}, Qt::AlignRight | Qt::AlignBottom,
            QPalette::WindowText, Qt::LeftToRight},
    };
    // Draws one case with one style on a fresh image. Font, pen, direction and background are set
    // the same way each time, so the style is the only thing that can make two images differ. The
    // strip filled at the end lies outside the rectangles of all the cases, which end at x = 244
    // at most.
    const auto drawnBy = [&](const QStyle& style, const Case& c, bool enabled) {
        QImage image(260, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(250, 248, 240));
        QPainter painter(&image);
        painter.setFont(QApplication::font());
        painter.setPen(QColor(20, 90, 160));
        painter.setLayoutDirection(c.direction);
        style.drawItemText(&painter, c.rect, c.flags, palette, enabled, c.text, c.role);
        // What the style left the painter's pen as counts too.
        painter.fillRect(QRect(250, 60, 10, 4), painter.pen().color());
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second pass repeats the same text, so a line kept from the first pass has to leave
        // the same pixels as one just laid out.
        for (int pass = 0; pass < 2; ++pass) {
            // The match is exact here, with no tolerance as there is for the panels. EXPECT_TRUE
            // around == keeps a failure message short, where EXPECT_EQ would try to print both
            // images.
            EXPECT_TRUE(drawnBy(theme, c, true) == drawnBy(*fusion, c, true)) << "pass " << pass;
            EXPECT_TRUE(drawnBy(theme, c, false) == drawnBy(*fusion, c, false)) << "pass " << pass;
        }
    }
}
} // namespace
