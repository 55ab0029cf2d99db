#include "app/ui/shell/detail_column.h"

#include "app/model/ledger_view_model.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/demo_banner.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/page_visibility.h"

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace orvanta::ui {

DetailColumn::DetailColumn(QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
    , prepare_(new QTimer(this))
{
    prepare_->setSingleShot(true);
    prepare_->setInterval(searchPreparedAfterMs);
    connect(prepare_, &QTimer::timeout, this, &DetailColumn::prepareSearchPage);
    setObjectName(QStringLiteral("detailColumn"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

DetailColumn::~DetailColumn()
{
    // Out of the window, the kept pages are nobody's children.
    for (const auto& [factory, page] : kept_)
        delete page;
    delete preparedFilters_;
}

void DetailColumn::clear()
{
    prepare_->stop();
    dropPreparedFilters();
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    // The pages hold the model that is going: they go now, also those retired a moment ago.
    delete banner_;
    banner_ = nullptr;
    delete page_;
    page_ = nullptr;
    for (const auto& [factory, page] : kept_)
        delete page;
    kept_.clear();
    for (QPointer<QWidget>& retired : retired_)
        delete retired.data();
    retired_.clear();
}

void DetailColumn::retire(QWidget* widget)
{
    if (!widget)
        return;
    hidePageLeavingWindow(widget);
    layout_->removeWidget(widget);
    retired_.erase(
        std::remove_if(retired_.begin(), retired_.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
        retired_.end());
    retired_.emplace_back(widget);
    widget->deleteLater();
}

void DetailColumn::setModel(LedgerViewModel* model)
{
    // Deleted with the keyboard, the page or the banner would send it along the window's chain.
    QWidget* focus = focusWithin(this);
    if (focus)
        focus->clearFocus();
    clear();
    model_ = model;
    if (!model)
        return;
    connections_.push_back(connect(model, &LedgerViewModel::sidebarSelectionChanged, this, &DetailColumn::showPage));
    connections_.push_back(connect(model, &LedgerViewModel::isDemoChanged, this, &DetailColumn::showBanner));
    connections_.push_back(connect(model, &LedgerViewModel::ledgerChanged, this, &DetailColumn::titleChanged));
    // Before any page, so that the chain meets it first.
    banner_ = new DemoBanner(*model_, this);
    layout_->insertWidget(0, banner_);
    showBanner();
    showPage();
    prepare_->start(searchPreparedAfterMs);
    if (focus)
        Q_EMIT pageSwitchedWithKeyboard();
}

DemoBanner* DetailColumn::banner() const
{
    return banner_ && !banner_->isHidden() ? banner_ : nullptr;
}

std::vector<std::pair<PageFactory, QWidget*>>::iterator DetailColumn::keptPage(PageFactory factory)
{
    return std::find_if(kept_.begin(), kept_.end(), [&](const auto& entry) { return entry.first == factory; });
}

void DetailColumn::prepareSearchPage()
{
    const PageFactory search = pageFactory(SidebarItem::Page::search);
    if (!model_ || pageFactory(pageKind_) == search || keptPage(search) != kept_.end()) {
        dropPreparedFilters();
        return;
    }
    // The criteria block costs about as much as the rest of the page: built in a turn of its own, the
    // page around it at the next one, unless the book changed meanwhile.
    if (!preparedFilters_ || preparedRevision_ != model_->ledgerRevision()) {
        dropPreparedFilters();
        buildOutOfReach([this] { preparedFilters_ = new SearchFilterBar(*model_); });
        preparedRevision_ = model_->ledgerRevision();
        prepare_->start(0);
        return;
    }
    // Out of the window like any page kept while away; the first visit takes it in.
    buildOutOfReach(
        [&] { kept_.emplace_back(search, new SearchView(*model_, std::exchange(preparedFilters_, nullptr))); });
}

void DetailColumn::dropPreparedFilters()
{
    delete preparedFilters_;
    preparedFilters_ = nullptr;
}

void DetailColumn::showBanner()
{
    const bool shown = model_ && model_->isDemo();
    // "Esci dalla prova" goes with the sample book: the page under it keeps the keyboard.
    if (!shown)
        passFocusOn(this, banner_);
    banner_->setVisible(shown);
}

void DetailColumn::showPage()
{
    if (!model_)
        return;
    QWidget* focus = focusWithin(page_);
    const SidebarItem::Page kind = shownPage(*model_).page();
    if (!page_ || pageFactory(kind) != pageFactory(pageKind_)) {
        // Hidden with the keyboard, the page would send it along the window's chain (to the sidebar,
        // announced on the way) before the next page is there to take it.
        if (focus)
            focus->clearFocus();
        if (page_ && keptWhileAway(pageKind_)) {
            // Kept for the next visit, which opens it as a new page would; out of the window meanwhile,
            // so that screen readers walking it never meet what it showed.
            hidePageLeavingWindow(page_);
            setPageAside(pageKind_, page_);
            layout_->removeWidget(page_);
            page_->setParent(nullptr);
            kept_.emplace_back(pageFactory(pageKind_), page_);
        } else {
            // The old page goes first: nothing of its state is carried over.
            retire(page_);
        }
        page_ = nullptr;
        const auto kept = keptPage(pageFactory(kind));
        if (kept != kept_.end()) {
            page_ = kept->second;
            kept_.erase(kept);
            page_->setParent(this);
        } else {
            page_ = makePage(kind, *model_, this);
        }
        layout_->addWidget(page_, 1);
        showPageInWindow(page_);
    }
    pageKind_ = kind;
    Q_EMIT titleChanged();
    if (focus)
        Q_EMIT pageSwitchedWithKeyboard();
}

} // namespace orvanta::ui
