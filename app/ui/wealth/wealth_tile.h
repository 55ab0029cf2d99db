#pragma once
// One figure of the wealth page: a label over an amount in euro on a card. The emphasized tile shows its
// amount larger and bold. Below zero the amount is in the expense colour, else (zero too) in the text
// colour; the colour follows theme changes.

#include "core/decimal.h"

#include <QColor>
#include <QString>

#include "app/ui/widgets/card_frame.h"

namespace orvanta::ui {

class PlainLabel;
class SecondaryLabel;

class WealthTile : public CardFrame {
    Q_OBJECT
public:
    WealthTile(const QString& label, bool emphasized, QWidget* parent = nullptr);

    void setValue(const Decimal& value);

    QString label() const;
    QString shownAmount() const;
    bool isNegative() const { return negative_; }
    QColor amountColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    SecondaryLabel* label_;
    PlainLabel* amount_;
    bool negative_ = false;
};

} // namespace orvanta::ui
