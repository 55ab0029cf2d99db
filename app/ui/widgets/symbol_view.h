#pragma once
// A symbol drawn alone, as large as a glyph of the given size: a tint of the caller's, or the theme's
// secondary text colour, which then follows theme changes. Decoration: screen readers pass over it.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace orvanta::ui {

class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(
        const QString& symbol, qreal pointSize, std::optional<QColor> tint = std::nullopt, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    void setTint(std::optional<QColor> tint);
    // The tint it paints with now.
    QColor shownTint() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal pointSize_;
    std::optional<QColor> tint_;
};

} // namespace orvanta::ui
