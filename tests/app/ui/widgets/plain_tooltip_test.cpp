/*
 * Drives setPlainToolTip() on tool buttons and checks both places its text ends up: the tooltip,
 * in the form plainToolTip() gives it, and the accessible description, which must stay the raw
 * text. A description set by other means has to survive.
 */
#include "app/ui/widgets/plain_text.h"

#include <QAccessible>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// Goes through the accessibility interface, so the tests compare what a screen reader would be
// told; a widget without an interface gives an empty string.
QString heardDescription(QWidget& widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    return iface ? iface->text(QAccessible::Description) : QString();
}

TEST(PlainToolTip, ScreenReadersHearTheTextNotTheTooltipMarkup)
{
    for (const QString& text : {QStringLiteral("Nuova uscita"), QStringLiteral("<b>Spesa</b> & <i>mercato</i>"),
             QStringLiteral("Riga uno\nriga due")}) {
        SCOPED_TRACE(text.toStdString());
        QToolButton button;
        setPlainToolTip(&button, text);
        EXPECT_EQ(heardDescription(button), text);
        EXPECT_EQ(button.toolTip(), plainToolTip(text));
    }
}

TEST(PlainToolTip, FollowsANewTooltipButKeepsADescriptionGivenOtherwise)
{
    QToolButton button;
    setPlainToolTip(&button, QStringLiteral("Modifica"));
    setPlainToolTip(&button, QStringLiteral("Modifica il conto"));
    EXPECT_EQ(heardDescription(button), QStringLiteral("Modifica il conto"));
    // An empty text clears the description along with the tooltip it came from.
    setPlainToolTip(&button, QString());
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_TRUE(heardDescription(button).isEmpty());

    // The row's name, set as the description, stays what screen readers hear.
    QToolButton edit;
    edit.setAccessibleDescription(QStringLiteral("Conto corrente"));
    setPlainToolTip(&edit, QStringLiteral("Modifica"));
    EXPECT_EQ(heardDescription(edit), QStringLiteral("Conto corrente"));
    EXPECT_EQ(edit.toolTip(), plainToolTip(QStringLiteral("Modifica")));
}

} // namespace
