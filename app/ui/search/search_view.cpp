/*
 * Keeps one search screen alive and decides, on each change of the sidebar's selection, whether to
 * leave it alone, mark it stale or seed it again. follow() reduces the selection to an optional
 * saved search, whose id is compared with the identity last seeded. The first call builds the
 * screen, and later ones reseed it.
 */
#include "app/ui/search/search_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/search/search_content.h"
#include "app/ui/theme/theme_manager.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace orvanta::ui {

SearchView::SearchView(LedgerViewModel& model, QWidget* parent)
    : SearchView(model, nullptr, parent)
{ }

SearchView::SearchView(LedgerViewModel& model, SearchFilterBar* filters, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , layout_(new QVBoxLayout(this))
    , prebuilt_(filters)
{
    setObjectName(QStringLiteral("searchView"));
    setAccessibleName(appText("Cerca"));
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(&model_, &LedgerViewModel::sidebarSelectionChanged, this, &SearchView::follow);
    // The first call finds content_ null, so it passes both early returns and builds the screen
    // whatever page is selected.
    follow();
}

void SearchView::follow()
{
    const std::optional<SidebarItem>& item = model_.sidebarSelection();
    // Another page of the shell takes this one's place; the next visit opens as a new one would.
    if (content_ && item && item->page() != SidebarItem::Page::search && !item->isSavedSearch()) {
        away_ = true;
        return;
    }
    std::optional<SavedSearch> shown;
    // An id that the ledger no longer holds leaves `shown` empty, so the screen is seeded as the
    // plain page.
    if (item && item->isSavedSearch())
        for (const SavedSearch& search : model_.ledger().savedSearches)
            if (search.id == item->savedSearchID()) {
                shown = search;
                break;
            }
    std::optional<Uuid> identity;
    if (shown)
        identity = shown->id;
    // With the same saved search before and after a visit to another page, away_ alone forces the
    // reseed.
    if (content_ && identity == identity_ && !away_)
        return;
    identity_ = identity;
    away_ = false;
    if (content_) {
        // The same screen seeded again: building its controls anew would cost more than the criteria.
        content_->reseed(std::move(shown));
        return;
    }
    // The exchange clears prebuilt_, so the block is handed over once.
    content_ = new SearchContent(model_, std::move(shown), std::exchange(prebuilt_, nullptr), this);
    layout_->addWidget(content_);
    content_->show();
}

void SearchView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void SearchView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
