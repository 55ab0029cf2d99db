#pragma once
// One figure of the scenario card: a label above an amount in euro, on the window colour at half
// strength with rounded corners. A negative amount is in the expense colour; a signed tile shows a plus
// before a positive amount and puts it in the income colour; everything else, zero included, is in the
// ordinary text colour. The colour follows theme changes.

#include "core/decimal.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace orvanta::ui {

class PlainLabel;

class SavingTile : public QWidget {
    Q_OBJECT
public:
    enum class Tone { neutral, income, expense };

    SavingTile(const QString& label, bool isSigned, QWidget* parent = nullptr);

    void setValue(const Decimal& value);

    // What a tile shows for an amount.
    static QString amountText(const Decimal& value, bool isSigned);
    static Tone toneOf(const Decimal& value, bool isSigned);

    QString label() const;
    QString shownAmount() const;
    Tone tone() const { return tone_; }
    // The colour the amount is drawn in now.
    QColor amountColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    bool signed_;
    PlainLabel* label_;
    PlainLabel* amount_;
    Tone tone_ = Tone::neutral;
};

} // namespace orvanta::ui
