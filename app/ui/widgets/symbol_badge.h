#pragma once
// The shared state of the two badges: a symbol, its tint and a side.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace orvanta::ui {

// A symbol on a tinted shape; the two kinds below differ only in how they paint.
class SymbolBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal defaultSize = 26;

    const QString& symbol() const { return symbol_; }
    const QColor& tint() const { return tint_; }
    qreal badgeSize() const { return size_; }
    void setSymbol(const QString& symbol);
    void setTint(const QColor& tint);
    void setBadgeSize(qreal size);

    QSize sizeHint() const override;

protected:
    // The square a badge draws in: centred in the widget.
    QRectF badgeRect() const;

    SymbolBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent);

    QString symbol_;
    QColor tint_;
    qreal size_;
};

} // namespace orvanta::ui
