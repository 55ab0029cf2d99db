/*
 * Decides which theme and appearance are in force and turns them into the application's QPalette.
 * Changes come from the settings store, the desktop portal over D-Bus, or a palette override; each
 * updates its own member and ends in apply(), which does nothing when the outcome is the one
 * already applied. Otherwise it builds the palette, sets it, repaints the widgets and emits
 * themeChanged. Free functions give painting code the palette and appearance through the current
 * manager, with fallbacks when none exists. The palette is built from a base for the appearance,
 * then the theme's colours, then a last pass that adjusts texts for contrast.
 */
#include "app/ui/theme/theme_manager.h"

#include "app/model/settings_store.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/control_colors.h"
#include "app/ui/theme/theme_style.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QToolTip>
#include <QWidget>
#include <optional>

namespace orvanta::ui {

namespace {

// A QPointer, so it reads as null once the manager is destroyed.
QPointer<ThemeManager>& currentManager()
{
    static QPointer<ThemeManager> manager;
    return manager;
}

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's color-scheme: 1 prefers dark, 2 prefers light, 0 has no preference.
std::optional<Appearance> appearanceFromColorScheme(const QVariant& value)
{
    QVariant v = value;
    // Read answers a variant inside a variant.
    while (v.canConvert<QDBusVariant>() && v.typeId() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return Appearance::dark;
    if (scheme == 2)
        return Appearance::light;
    return std::nullopt;
}

Appearance appearanceOfPalette(const QPalette& palette)
{
    // Lightness runs from 0 to 255: a window of 0x323232 has 50 and counts as dark, one of
    // 0xECECEC has 236 and counts as light.
    return palette.color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

QColor withAlpha(QColor color, qreal factor)
{
    // Multiplies the alpha the colour already has: factor 0.62 makes an opaque colour 62% opaque,
    // but a half-transparent one 31%.
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

// Opaque mix of two colours (t = 0 gives a, 1 gives b).
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    auto lerp = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()));
}

// A translucent colour flattened over an opaque background (QPalette roles want opaque colours).
QColor over(const QColor& top, const QColor& background)
{
    // The alpha is the mixing weight: 0 leaves the background, 1 gives top. The light
    // secondaryLabel, black at 128/255, comes out over white as a mid grey of about 127.
    return mix(background, top, top.alphaF());
}

// Glyphs rarely cover a whole pixel, so a text renders a shade fainter than its colour: colours are
// made a little more than readable.
constexpr double renderedTextContrast = textContrast + 0.1;

// `color` made to reach `ratio` against each of `backgrounds` in turn.
QColor readableOnAll(QColor color, std::initializer_list<QColor> backgrounds, double ratio = renderedTextContrast)
{
    // Twice round: a step for one background may undo a little of an earlier one.
    for (int pass = 0; pass < 2; ++pass)
        for (const QColor& background : backgrounds)
            color = readableOn(color, background, ratio);
    return color;
}

// Every text role reaches 4.5:1 on what it is drawn on, disabled text included, whatever the theme's
// colours are: a custom palette cannot make a text unreadable.
void makeTextsReadable(QPalette& p)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Window and Base are only read here, never changed, so the surfaces keep the theme's
        // colours and the texts do the moving. They must be final before this runs.
        const QColor window = p.color(group, QPalette::Window);
        const QColor base = p.color(group, QPalette::Base);
        p.setColor(group, QPalette::WindowText, readableOnAll(p.color(group, QPalette::WindowText), {window, base}));
        p.setColor(group, QPalette::Text, readableOnAll(p.color(group, QPalette::Text), {base, window}));
        // On a button's faces, and on the window or a card for flat and tool buttons.
        QColor buttonText = p.color(group, QPalette::ButtonText);
        // Repeated because the step for window and base can undo part of what was reached on the
        // button faces.
        for (int pass = 0; pass < 2; ++pass)
            buttonText = readableOnAll(readableOnButtonFaces(buttonText, p, group), {window, base});
        p.setColor(group, QPalette::ButtonText, buttonText);
        p.setColor(group, QPalette::PlaceholderText, readableOnAll(p.color(group, QPalette::PlaceholderText), {base}));
        if (group != QPalette::Disabled) {
            p.setColor(group, QPalette::Link, readableOnAll(p.color(group, QPalette::Link), {window, base}));
            p.setColor(group, QPalette::ToolTipText,
                readableOnAll(p.color(group, QPalette::ToolTipText), {p.color(group, QPalette::ToolTipBase)}));
        }
    }
    // White text on the selection and on accent-filled faces: the accent, deepened only where white text
    // would not read on it.
    const QColor highlight = readableOn(p.color(QPalette::Active, QPalette::Highlight), Qt::white, textContrast);
    // Here the surface moves instead of the text: an accent of 0x007AFF has about 4.0:1 with
    // white, below 4.5, so it is darkened until white reads on it.
    p.setColor(QPalette::Active, QPalette::Highlight, highlight);
    p.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    // Inactive and disabled selections keep their fill, and their text is adjusted to it.
    for (QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::HighlightedText,
            readableOnAll(p.color(group, QPalette::HighlightedText), {p.color(group, QPalette::Highlight)}));
}

} // namespace

// The order matters: the platform's palette must be read before readAndApply() replaces it, and
// the watch only refines that first guess when the portal answers. With any other source,
// systemAppearance_ keeps its initial value until setSystemAppearance() is called.
ThemeManager::ThemeManager(SettingsStore& settings, SystemAppearanceSource source, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    currentManager() = this;
    installThemeStyle();
    if (source == SystemAppearanceSource::desktop) {
        // Before we set a palette of our own, the application's palette is the platform's.
        systemAppearance_ = appearanceOfPalette(QGuiApplication::palette());
        watchDesktopAppearance();
    }
    // Other settings share this signal, so the key is checked before the theme is read again.
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(appThemeKey))
            readAndApply();
    });
    readAndApply();
}

ThemeManager::~ThemeManager()
{
    // The latest manager constructed is the current one. An older manager destroyed after it must
    // not clear the pointer.
    if (currentManager() == this)
        currentManager() = nullptr;
}

ThemeManager* ThemeManager::current()
{
    return currentManager();
}

Appearance ThemeManager::appearance() const
{
    // A theme that forces an appearance wins; otherwise the system's counts.
    return forcedAppearance(theme_).value_or(systemAppearance_);
}

void ThemeManager::setSystemAppearance(Appearance appearance)
{
    if (appearance == systemAppearance_)
        return;
    // Recorded even while the theme forces an appearance, so that it is right once the theme stops
    // doing so. In that case apply() finds nothing changed and emits no signal.
    systemAppearance_ = appearance;
    apply();
}

void ThemeManager::setPaletteOverride(std::optional<ThemePalette> palette)
{
    override_ = std::move(palette);
    // An override equal to the one applied stops at the comparison in apply(), without a repaint
    // or signal.
    apply();
}

void ThemeManager::setTheme(AppTheme theme)
{
    // Only writes to the store. theme_ changes when the store's valueChanged for appThemeKey leads
    // back to readAndApply(), the same path as for a change made elsewhere.
    storeAppTheme(settings_, theme);
}

void ThemeManager::readAndApply()
{
    theme_ = storedAppTheme(settings_);
    apply();
}

void ThemeManager::apply()
{
    const Appearance appearance = this->appearance();
    // applied_ is false until the first run, which therefore goes through even if the members
    // happen to match their initial values.
    if (applied_ && appliedTheme_ == theme_ && appliedAppearance_ == appearance && appliedOverride_ == override_)
        return;
    // Recorded before the palette is set, so that a nested call with the same inputs returns at
    // once.
    applied_ = true;
    appliedTheme_ = theme_;
    appliedAppearance_ = appearance;
    appliedOverride_ = override_;
    // QApplication::setPalette and tooltips belong to widgets; under another kind of application
    // object, or none, only the signal is sent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QPalette qpalette = applicationPalette(palette(), appearance);
        QApplication::setPalette(qpalette);
        QToolTip::setPalette(qpalette);
        // Widgets that paint from themePalette() rather than their QPalette repaint too.
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets)
            widget->update();
    }
    // Sent last, so listeners already find the new palette in force.
    Q_EMIT themeChanged();
}

void ThemeManager::watchDesktopAppearance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the appearance read from the platform's palette stays.
    if (!bus.isConnected())
        return;
    // Subscribed before the value is read, so a change in between is not missed. The slot is
    // matched by its text at run time: renaming portalSettingChanged or changing its parameters
    // here would still compile but break the connection.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // Asynchronous: the start never waits for a slow or missing portal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    // The watcher is the manager's child and the manager is the lambda's context, so a late reply
    // never reaches a destroyed manager.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariant> reply = *call;
        // A failed or timed-out call (after 2000 ms) keeps the appearance in force.
        if (reply.isError())
            return;
        if (const auto appearance = appearanceFromColorScheme(reply.value()))
            setSystemAppearance(*appearance);
    });
}

void ThemeManager::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal reports every portal setting; all but the colour scheme are ignored.
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    if (const auto appearance = appearanceFromColorScheme(value.variant()))
        setSystemAppearance(*appearance);
}

const ThemePalette& themePalette()
{
    if (ThemeManager* manager = ThemeManager::current())
        return manager->palette();
    return ThemePalette::standard();
}

Appearance currentAppearance()
{
    if (ThemeManager* manager = ThemeManager::current())
        return manager->appearance();
    // With no manager the application's palette decides, and with no GUI application the answer is
    // light.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return appearanceOfPalette(QGuiApplication::palette());
    return Appearance::light;
}

QColor secondaryTextColor(const ThemePalette& palette, Appearance appearance)
{
    const QColor window = palette.windowBackground.resolve(appearance);
    const QColor card = palette.cardBackground.resolve(appearance);
    // Both inks may be translucent, so the colour is flattened over the card before its contrast
    // is raised.
    const QColor ink = palette.isCustom ? withAlpha(palette.primaryText.resolve(appearance), 0.62)
                                        : namedColor(NamedColor::secondaryLabel, appearance);
    // Painting asks for it once per cell, and finding a readable shade takes a search: the last answer
    // is kept for the same three colours.
    struct Answer {
        QColor ink, card, window, text;
    };
    // Compared by its input colours, so a theme change needs no explicit reset. It holds one
    // answer: callers alternating between two palettes search every time. One per thread, so no
    // lock is needed.
    static thread_local std::optional<Answer> last;
    if (last && last->ink == ink && last->card == card && last->window == window)
        return last->text;
    // Opaque, and readable on the cards and on the window alike (4.5:1).
    last = Answer {ink, card, window, readableOnAll(over(ink, card), {card, window})};
    return last->text;
}

QColor secondaryTextColor()
{
    return secondaryTextColor(themePalette(), currentAppearance());
}

QPalette basePalette(Appearance appearance)
{
    const bool dark = appearance == Appearance::dark;
    const QColor window = namedColor(NamedColor::windowBackground, appearance);
    const QColor base = namedColor(NamedColor::controlBackground, appearance);
    const QColor text = namedColor(NamedColor::primaryLabel, appearance);
    const QColor accent = namedColor(NamedColor::accent, appearance);
    const QColor button = dark ? QColor(0x4A, 0x4A, 0x4A) : QColor(0xFA, 0xFA, 0xFA);
    const QColor disabledText = dark ? QColor(0x6E, 0x6E, 0x73) : QColor(0xA8, 0xA8, 0xAD);

    // setColor without a group writes all three groups, so the disabled and inactive exceptions
    // have to come after the general roles or they would be overwritten.
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, dark ? QColor(0x2A, 0x2A, 0x2C) : QColor(0xF4, 0xF5, 0xF5));
    p.setColor(QPalette::ToolTipBase, dark ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, over(namedColor(NamedColor::secondaryLabel, appearance), base));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, dark ? QColor(0xFF, 0x6B, 0x61) : QColor(0xC6, 0x28, 0x28));
    p.setColor(QPalette::Light, dark ? QColor(0x5E, 0x5E, 0x60) : QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::Midlight, dark ? QColor(0x4C, 0x4C, 0x4E) : QColor(0xE4, 0xE4, 0xE4));
    p.setColor(QPalette::Mid, dark ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xC4, 0xC4, 0xC6));
    p.setColor(QPalette::Dark, dark ? QColor(0x24, 0x24, 0x26) : QColor(0xA0, 0xA0, 0xA4));
    p.setColor(QPalette::Shadow, dark ? QColor(0x10, 0x10, 0x10) : QColor(0x70, 0x70, 0x74));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    // A factor below 100 makes darker() lighten: 80 raises the value by a quarter on dark, 120
    // lowers it by a sixth on light.
    p.setColor(QPalette::LinkVisited, accent.darker(dark ? 80 : 120));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, dark ? QColor(0x50, 0x50, 0x52) : QColor(0xC8, 0xC8, 0xCC));
    p.setColor(QPalette::Inactive, QPalette::Highlight, dark ? QColor(0x46, 0x46, 0x48) : QColor(0xD4, 0xD4, 0xD8));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    return p;
}

// Starts from the standard colours and lays the theme's over them. A palette that is not custom
// replaces only text, accent and link colours; a custom one also replaces the surfaces and the
// shades derived from them.
QPalette applicationPalette(const ThemePalette& palette, Appearance appearance)
{
    QPalette p = basePalette(appearance);
    const QColor text = palette.primaryText.resolve(appearance);
    const QColor accent = palette.accent.resolve(appearance);
    // The theme's text colour is for enabled controls: a disabled one keeps the base palette's.
    const QColor disabledText = p.color(QPalette::Disabled, QPalette::ButtonText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Active, role, text);
        p.setColor(QPalette::Inactive, role, text);
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    if (palette.isCustom) {
        const QColor window = palette.windowBackground.resolve(appearance);
        const QColor card = palette.cardBackground.resolve(appearance);
        // Flattened first because Mid, Midlight and Dark below are built from it and mix() ignores
        // alpha.
        const QColor separator = over(palette.separator.resolve(appearance), window);
        const bool dark = appearance == Appearance::dark;
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::Base, card);
        p.setColor(QPalette::AlternateBase, mix(card, window, 0.5));
        p.setColor(QPalette::ToolTipBase, card);
        // On dark the button face is the card colour itself. On light it lies 35% of the way to
        // the window: card 255 and window 236 give about 248.
        p.setColor(QPalette::Button, mix(card, window, dark ? 0.0 : 0.35));
        p.setColor(QPalette::PlaceholderText, over(withAlpha(text, 0.55), card));
        p.setColor(QPalette::Light, dark ? mix(card, text, 0.25) : card.lighter(104));
        p.setColor(QPalette::Midlight, mix(card, separator, 0.5));
        p.setColor(QPalette::Mid, separator);
        p.setColor(QPalette::Dark, mix(separator, text, 0.3));
        p.setColor(QPalette::Shadow, mix(window, Qt::black, 0.5));
        // Replaces the base palette's disabled grey, which was picked for the standard window,
        // with the theme's own text at 45% over its window.
        const QColor disabledText = over(withAlpha(text, 0.45), window);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, disabledText);
        // Just over halfway from the accent to the window, so a selection in an inactive window
        // looks fainter.
        p.setColor(QPalette::Inactive, QPalette::Highlight, mix(accent, window, 0.55));
    }
    // Must come last: it measures against the final window, card, button, tooltip and highlight
    // colours, and a surface changed afterwards would leave its texts unadjusted.
    makeTextsReadable(p);
    return p;
}

} // namespace orvanta::ui
