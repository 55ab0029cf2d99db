#pragma once
// How the user and one person stand, in a few coloured words: "In pari" at zero (secondary colour),
// "ti deve 12,50 €" when the person owes the user (income colour), "gli devi 12,50 €" when the user
// owes the person (expense colour). A label for forms, and the look alone for delegates.

#include "app/ui/theme/theme_palette.h"
#include "core/decimal.h"

#include <QColor>
#include <QLabel>
#include <QString>

namespace orvanta::ui {

struct BalanceLook {
    QString text;
    QColor color;
};

BalanceLook balanceLook(const Decimal& balance, const ThemePalette& palette, Appearance appearance);
// The look's two halves, for a list that keeps the words of each row and paints them in the colour of
// the theme in force.
QString balanceWords(const Decimal& balance);
QColor balanceColor(const Decimal& balance, const ThemePalette& palette, Appearance appearance);

// In the callout style; follows theme and palette changes.
class BalanceText : public QLabel {
    Q_OBJECT
public:
    explicit BalanceText(const Decimal& balance = Decimal(0), QWidget* parent = nullptr);

    const Decimal& balance() const { return balance_; }
    void setBalance(const Decimal& balance);
    // The colour the text is drawn in now.
    QColor textColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();

    Decimal balance_;
    bool applying_ = false;
};

} // namespace orvanta::ui
