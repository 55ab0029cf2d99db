/*
 * Turns a signed balance into words and a colour, both chosen by its sign, and shows them in a
 * label. The free functions hold no state, so a delegate can use them without a widget. The label
 * keeps the balance and passes through apply() when it is built, when the balance changes and when
 * the theme, palette or locale does.
 */
#include "app/ui/people/balance_text.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QEvent>

namespace orvanta::ui {

QString balanceWords(const Decimal& balance)
{
    switch (balance.signum()) {
    case 0:
        return appText("In pari");
    case 1:
        return appText("ti deve %@", {textArg(fmt::euro(balance))});
    default:
        // The words already give the direction, so the sign is dropped: -12.50 reads "gli devi
        // 12,50 €".
        return appText("gli devi %@", {textArg(fmt::euro(balance.magnitude()))});
    }
}

QColor balanceColor(const Decimal& balance, const ThemePalette& palette, Appearance appearance)
{
    switch (balance.signum()) {
    case 0:
        return secondaryTextColor(palette, appearance);
    case 1:
        return palette.income.resolve(appearance);
    default:
        return palette.expense.resolve(appearance);
    }
}

BalanceLook balanceLook(const Decimal& balance, const ThemePalette& palette, Appearance appearance)
{
    return {balanceWords(balance), balanceColor(balance, palette, appearance)};
}

BalanceText::BalanceText(const Decimal& balance, QWidget* parent)
    : QLabel(parent)
    , balance_(balance)
{
    setObjectName(QStringLiteral("balanceText"));
    setTextFormat(Qt::PlainText);
    setFont(textStyleFont(TextStyle::callout));
    apply();
}

void BalanceText::setBalance(const Decimal& balance)
{
    if (balance == balance_)
        return;
    balance_ = balance;
    apply();
}

QColor BalanceText::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void BalanceText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    const auto type = event->type();
    // setPalette() in apply() sends a PaletteChange straight back here; applying_ stops that from
    // calling apply() again. A locale change counts because the amount is formatted text.
    if (!applying_
        && (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange || type == QEvent::LocaleChange))
        apply();
}

void BalanceText::apply()
{
    const BalanceLook look = balanceLook(balance_, themePalette(), currentAppearance());
    setText(look.text);
    setAccessibleName(look.text);
    // The text is set before this test, since two balances of the same sign share a colour but not
    // their words.
    if (palette().color(QPalette::WindowText) == look.color)
        return;
    applying_ = true;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, look.color);
    p.setColor(QPalette::Text, look.color);
    setPalette(p);
    applying_ = false;
}

} // namespace orvanta::ui
