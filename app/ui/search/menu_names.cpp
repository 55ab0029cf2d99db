/*
 * Prepares names for menu items; callers elide first and escape second, so doubled ampersands do
 * not count towards the width.
 */
#include "app/ui/search/menu_names.h"

#include "app/ui/widgets/plain_text.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

namespace orvanta::ui {

QString elidedMenuName(const QMenu& menu, const QString& name)
{
    QString line = name;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetrics(menu.font()).elidedText(line, Qt::ElideRight, menuNameWidth);
}

void setMenuItemName(QMenu& menu, QAction& action, const QString& text, const QString& name)
{
    action.setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // A name with a line break differs from its one-line form, so it gets the tooltip even when
    // short.
    const bool elided = elidedMenuName(menu, name) != name;
    action.setToolTip(elided ? plainToolTip(name) : QString());
    if (elided)
        menu.setToolTipsVisible(true);
}

} // namespace orvanta::ui
