#pragma once
// The appearance tab of the settings window: the five themes as clickable previews. A click (or checking
// a preview through the accessibility interface) stores the theme under "appTheme"; the theme manager
// applies it to every window at once.

#include "app/ui/theme/app_theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <vector>

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

class AdaptiveGridLayout;

// The colours of a theme's miniature window.
struct SwatchColors {
    QColor window;
    QColor card;
    QColor text;
    QColor income;
    QColor expense;

    bool operator==(const SwatchColors&) const = default;

    // Fixed, whatever the desktop's appearance.
    static const SwatchColors& light();
    static const SwatchColors& dark();
};

// The miniature windows of a theme's preview, left to right: two (light, dark) for "Automatico".
std::vector<SwatchColors> swatchColors(AppTheme theme);

// Draws one miniature window filling `rect`.
void paintMiniWindow(QPainter& painter, const QRectF& rect, const SwatchColors& colors);

class ThemeSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int previewHeight = 78;
    static constexpr int minimumWidth = 140;

    ThemeSwatch(AppTheme theme, QWidget* parent = nullptr);

    AppTheme theme() const { return theme_; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The stored setting decides the selection, not the click.
    void nextCheckState() override { }
    void changeEvent(QEvent* event) override;

private:
    int labelHeight() const;
    AppTheme theme_;
};

class AppearanceSettings : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettings(SettingsStore& settings, QWidget* parent = nullptr);

    const std::vector<ThemeSwatch*>& swatches() const { return swatches_; }
    AdaptiveGridLayout* grid() const { return grid_; }

private:
    void updateSelection();

    SettingsStore& settings_;
    AdaptiveGridLayout* grid_;
    std::vector<ThemeSwatch*> swatches_;
    bool syncing_ = false;
};

} // namespace orvanta::ui
