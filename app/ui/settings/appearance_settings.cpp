/*
 * Draws each theme as a small preview and keeps the checked preview equal to the stored setting.
 * Colours go from swatchColors() to paintMiniWindow(), one call for each miniature. A click or an
 * outside toggle writes the setting; updateSelection() reads it back and checks the matching
 * swatch. While it does so, syncing_ keeps the toggles it causes from being taken for a user's
 * choice.
 */
#include "app/ui/settings/appearance_settings.h"

#include "app/model/app_texts.h"
#include "app/model/settings_store.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/adaptive_grid_layout.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int labelGap = 8;

// Scales the alpha the colour already has: at 0.45 an opaque colour ends at 0.45, a half
// transparent one at about 0.225.
QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

SwatchColors paletteSwatch(const ThemePalette& palette)
{
    // Solarized colours are fixed, so any appearance gives the same values.
    const Appearance a = Appearance::light;
    return {palette.windowBackground.resolve(a), palette.cardBackground.resolve(a), palette.primaryText.resolve(a),
        palette.income.resolve(a), palette.expense.resolve(a)};
}

QFont miniFont()
{
    QFont font = withWeight(textStyleFont(TextStyle::caption), QFont::DemiBold);
    return withMonospacedDigits(font);
}

// A radius of half the height makes both ends semicircles: a bar 4 high gets a radius of 2. The
// painter's pen and brush stay changed, so the caller must set its own afterwards.
void capsule(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

} // namespace

// Built on the first call and kept until the program ends, so the reference may be held.
const SwatchColors& SwatchColors::light()
{
    static const SwatchColors colors {
        srgb(236, 236, 236), srgb(255, 255, 255), srgb(29, 29, 31), srgb(31, 122, 31), srgb(198, 40, 40)};
    return colors;
}

const SwatchColors& SwatchColors::dark()
{
    static const SwatchColors colors {
        srgb(50, 50, 50), srgb(30, 30, 30), srgb(245, 245, 247), srgb(76, 199, 100), srgb(255, 107, 97)};
    return colors;
}

// One entry makes one miniature, and their order is the order from left to right. A value outside
// the listed themes falls through to the light colours, so the result is never empty and the
// division by its size in ThemeSwatch::paintEvent() holds.
std::vector<SwatchColors> swatchColors(AppTheme theme)
{
    switch (theme) {
    case AppTheme::system:
        return {SwatchColors::light(), SwatchColors::dark()};
    case AppTheme::light:
        return {SwatchColors::light()};
    case AppTheme::dark:
        return {SwatchColors::dark()};
    case AppTheme::solarizedLight:
        return {paletteSwatch(ThemePalette::solarizedLight())};
    case AppTheme::solarizedDark:
        return {paletteSwatch(ThemePalette::solarizedDark())};
    }
    return {SwatchColors::light()};
}

void paintMiniWindow(QPainter& painter, const QRectF& rect, const SwatchColors& colors)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, colors.window);

    const QFont font = miniFont();
    const QFontMetricsF fm(font);
    const QString plus = QStringLiteral("+12");
    const QString minus = QStringLiteral("\u22128");
    const qreal textHeight = fm.height();
    const qreal padding = 8;
    // Two bars of 4, each followed by a gap of 5, then the line of amounts. With a text height of
    // 14 this is 32, and the padding makes the card 48 high. In a preview of 78 the card is capped
    // at 58, which keeps 10 free above and below.
    const qreal contentHeight = 4 + 5 + 4 + 5 + textHeight;
    const qreal cardHeight = std::min(contentHeight + 2 * padding, rect.height() - 20);
    const QRectF card(rect.left() + 10, rect.center().y() - cardHeight / 2, rect.width() - 20, cardHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.card);
    painter.drawPath(roundedRectPath(card, 5));

    // Replaces the caller's clip, which is harmless as the card lies 10 inside each side edge. The
    // restore() at the end brings the rounded clip back, needed before the next miniature fills
    // its own rectangle.
    painter.setClipRect(card);
    const qreal x = card.left() + padding;
    // Centred from the uncapped content height, so content taller than the card is cut equally at
    // top and bottom.
    qreal y = card.center().y() - contentHeight / 2;
    capsule(painter, QRectF(x, y, 34, 4), colors.text);
    y += 4 + 5;
    capsule(painter, QRectF(x, y, 22, 4), faded(colors.text, 0.45));
    y += 4 + 5;
    painter.setFont(font);
    const qreal plusWidth = fm.horizontalAdvance(plus);
    painter.setPen(colors.income);
    painter.drawText(QRectF(x, y, plusWidth + 1, textHeight), Qt::AlignLeft | Qt::AlignVCenter, plus);
    painter.setPen(colors.expense);
    painter.drawText(QRectF(x + plusWidth + 4, y, fm.horizontalAdvance(minus) + 1, textHeight),
        Qt::AlignLeft | Qt::AlignVCenter, minus);
    painter.restore();
}

ThemeSwatch::ThemeSwatch(AppTheme theme, QWidget* parent)
    : QAbstractButton(parent)
    , theme_(theme)
{
    setCheckable(true);
    setText(title(theme));
    setFont(textStyleFont(TextStyle::callout));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title(theme));
}

int ThemeSwatch::labelHeight() const
{
    const QFontMetrics fm(font());
    return fm.height();
}

// The height follows the label's font: with a line of 17 it is 78 + 8 + 17 = 103. The minimum hint
// is the same, so a layout that respects it keeps the label whole.
QSize ThemeSwatch::sizeHint() const
{
    return {minimumWidth, previewHeight + labelGap + labelHeight()};
}

QSize ThemeSwatch::minimumSizeHint() const
{
    return sizeHint();
}

void ThemeSwatch::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setText(title(theme_));
}

void ThemeSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemePalette& current = themePalette();
    const Appearance appearance = currentAppearance();

    // The preview, clipped to its rounded rectangle.
    const QRectF preview(0, 0, width(), previewHeight);
    const auto windows = swatchColors(theme_);
    painter.save();
    painter.setClipPath(roundedRectPath(preview, 8));
    // A swatch 140 wide with two miniatures gives each 70, the second starting at 70; a single one
    // takes the full width.
    const qreal part = preview.width() / static_cast<qreal>(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i)
        paintMiniWindow(painter,
            QRectF(preview.left() + part * static_cast<qreal>(i), preview.top(), part, preview.height()), windows[i]);
    painter.restore();
    // Stroked after the restore, so the rounded clip does not cut the outline, and after the
    // miniatures, so they do not cover it.
    if (isChecked())
        strokeInside(painter, preview, 8, current.accent.resolve(appearance), 2.5);
    else
        strokeInside(painter, preview, 8, current.separator.resolve(appearance), 1);

    // The label: the selection symbol and the title, centred under the preview.
    const QFontMetricsF fm(font());
    const qreal iconSize = std::round(fm.height() * 0.95);
    const qreal spacing = 4;
    const qreal textWidth = fm.horizontalAdvance(text());
    const qreal total = iconSize + spacing + textWidth;
    const qreal top = previewHeight + labelGap;
    const qreal lineHeight = fm.height();
    // Symbol, gap and title are centred as one block: at a width of 140, with a symbol of 16 and a
    // title of 60, the block is 80 wide, the symbol starts at 30 and the title at 50.
    qreal x = (width() - total) / 2;
    const QColor textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    icons::paintSymbol(painter, QRectF(x, top + (lineHeight - iconSize) / 2, iconSize, iconSize),
        isChecked() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), textColor);
    x += iconSize + spacing;
    painter.setFont(font());
    painter.setPen(textColor);
    painter.drawText(QRectF(x, top, width() - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        fm.elidedText(text(), Qt::ElideRight, width() - x));
}

AppearanceSettings::AppearanceSettings(SettingsStore& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , grid_(new AdaptiveGridLayout(ThemeSwatch::minimumWidth, 14, 14))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    column->addWidget(new PlainLabel(appText("Tema"), TextStyle::headline, this));

    for (AppTheme theme : allAppThemes()) {
        auto* swatch = new ThemeSwatch(theme, this);
        // A click leaves the check mark as it was, since nextCheckState() is empty; the mark moves
        // when updateSelection() runs.
        connect(swatch, &QAbstractButton::clicked, this, [this, theme] { storeAppTheme(settings_, theme); });
        // A screen reader toggles a checkable button without a click: checking a swatch chooses its theme,
        // and the chosen one cannot be unchecked, as with the mouse.
        connect(swatch, &QAbstractButton::toggled, this, [this, theme](bool checked) {
            // Set while updateSelection() moves the marks itself; without this return each of
            // those changes would store a theme or start another pass.
            if (syncing_)
                return;
            if (checked)
                storeAppTheme(settings_, theme);
            // Unchecking the chosen swatch stores nothing, and this call checks it again. After a
            // swatch is checked, the same call unchecks the previous one, as the buttons are in no
            // exclusive group.
            updateSelection();
        });
        grid_->addWidget(swatch);
        swatches_.push_back(swatch);
    }
    // The grid was created without a parent; adding it here gives it to the column layout.
    column->addLayout(grid_);

    auto* note = new SecondaryLabel(appText("Il tema vale per tutte le finestre di Orvanta. «Automatico» segue "
                                            "l'aspetto scelto nelle impostazioni del sistema."),
        TextStyle::callout, this);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);

    // Changes of the theme made elsewhere arrive here too, so the previews follow them.
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(appThemeKey))
            updateSelection();
    });
    updateSelection();
}

void AppearanceSettings::updateSelection()
{
    // The earlier value is put back rather than false, so a nested call does not end the outer
    // call's protection early.
    const bool before = syncing_;
    syncing_ = true;
    const AppTheme stored = storedAppTheme(settings_);
    for (ThemeSwatch* swatch : swatches_)
        swatch->setSelected(swatch->theme() == stored);
    syncing_ = before;
}

} // namespace orvanta::ui
