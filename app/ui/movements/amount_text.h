#pragma once
// How every list of movements shows an amount: the euro amount signed and coloured by kind (a transfer
// unsigned in the plain text colour), preceded by the amount in the movement's own currency when it
// has one. A widget for forms and cards, and a paint function for delegates.

#include "app/ui/theme/theme_palette.h"
#include "core/transaction.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

namespace orvanta::ui {

// The texts and colour of one movement's amount.
struct AmountLook {
    QString original; // the amount in the movement's currency; empty without one
    QString euro;
    QColor color; // of the euro amount
};

// On an emphasised background (a selected row of a focused list) callers replace the colour with that
// background's text colour.
AmountLook amountLook(const Transaction& transaction, const ThemePalette& palette, Appearance appearance);

// What a screen reader says of the amount: the other currency's amount, then the euro amount.
QString spokenAmount(const AmountLook& look);

// The fonts the amount is drawn in: the euro amount with digits of equal width, the other currency in
// the caption style.
QFont amountFont(const QFont& base);
QFont amountCaptionFont(const QFont& base);
// Points between the two amounts.
inline constexpr qreal amountSpacing = 6;

// The width the two amounts need.
qreal amountTextWidth(const AmountLook& look, const QFont& base);
// Draws the amounts in `rect`, vertically centred, placed by `alignment` (leading or trailing).
void paintAmountText(QPainter& painter, const QRectF& rect, const AmountLook& look, const QFont& base,
    const QColor& secondary, Qt::Alignment alignment);

class AmountText : public QWidget {
    Q_OBJECT
public:
    explicit AmountText(const Transaction& transaction, QWidget* parent = nullptr);

    void setTransaction(const Transaction& transaction);
    // On an emphasised background the amount is drawn in the primary text colour.
    void setProminent(bool prominent);

    // What is drawn now, in the theme in force.
    AmountLook look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshAccessibleName();

    Transaction transaction_;
    bool prominent_ = false;
};

} // namespace orvanta::ui
