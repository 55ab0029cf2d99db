/*
 * Gives a page its scroll area and, with a custom theme, its painted background, which is drawn
 * again when the palette changes.
 */
#include "app/ui/organisation/organisation_page.h"

#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/page_scroll_area.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta::ui {

// Call it once per page: it installs the page's layout, and a widget takes only one. The scroll
// area becomes the owner of `content`.
QScrollArea* OrganisationPage::setScrolledContent(QWidget* content, const char* scrollName)
{
    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QLatin1String(scrollName));
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return scroll;
}

void OrganisationPage::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void OrganisationPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
