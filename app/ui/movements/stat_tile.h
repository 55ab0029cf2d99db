#pragma once
// One card of the summary row: a badge and a title, the amount in its colour, and a line with the
// change against the previous month (an arrow in good- or bad-news colour and the unsigned percentage),
// or a blank line of the same height.

#include "app/ui/widgets/card_frame.h"
#include "core/decimal.h"

#include <QColor>
#include <QString>
#include <optional>

class QLabel;

namespace orvanta::ui {

class ElidedLabel;
class IconBadge;
class PlainLabel;
class SecondaryLabel;
class SymbolView;

// A change worth showing against the previous month.
struct StatDelta {
    double change = 0; // fraction; its sign is the direction
    QString period; // the previous month's name
    QColor color; // of the arrow
    bool operator==(const StatDelta&) const = default;
};

class StatTile : public CardFrame {
    Q_OBJECT
public:
    StatTile(const QString& label, const QString& symbol, const QColor& tint, QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    void setValue(const Decimal& value, const QColor& color);
    void setDelta(const std::optional<StatDelta>& delta);

    QLabel* amountLabel() const;
    QLabel* changeLabel() const;
    // The change text ("12% rispetto a febbraio"); a single space without a change.
    QString changeText() const;
    // The arrow's symbol and colour; empty without a change.
    const QString& arrowSymbol() const { return arrowSymbol_; }
    const QColor& arrowColor() const { return arrowColor_; }

private:
    IconBadge* badge_;
    PlainLabel* amount_;
    QString label_;
    ElidedLabel* change_;
    SymbolView* arrow_;
    QString arrowSymbol_;
    QColor arrowColor_;
};

} // namespace orvanta::ui
