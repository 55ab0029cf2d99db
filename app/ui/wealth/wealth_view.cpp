/*
 * Builds the wealth page and keeps it in step with the ledger. A new ledger revision, or the page
 * shown in another minute, queues one refreshNow(), which fills the tiles and the chart and lays
 * out both lists. Rows live in maps by id, while loanIDs_ and assetIDs_ hold the order shown; a
 * list is rearranged only when its ids or their order change, otherwise rows are just updated in
 * place. The rows' signals open the editors, one of each kind at a time.
 */
#include "app/ui/wealth/wealth_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/row_divider.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/wealth/asset_editor.h"
#include "app/ui/wealth/asset_row.h"
#include "app/ui/wealth/loan_editor.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/wealth/net_worth_chart.h"
#include "app/ui/wealth/valuation_editor.h"
#include "app/ui/wealth/wealth_tile.h"
#include "app/ui/widgets/adaptive_grid_layout.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/window_preparation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr qreal tileMinimumWidth = 180;

// The frame's layout is always a QVBoxLayout; the callers rely on it when they cast
// frame->layout().
CardFrame* card(const char* name, int spacing)
{
    auto* frame = new CardFrame(12);
    // A plan unfolded or a row gone repaints the rows that moved, not every loan's bar above them.
    frame->keepPaintingOnResize();
    frame->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    return frame;
}

// A card's title with its button at the trailing edge.
QHBoxLayout* header(const QString& title, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new PlainLabel(title, TextStyle::headline), 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

template <typename Row> std::vector<QWidget*> widgets(const std::vector<Row*>& rows)
{
    return std::vector<QWidget*>(rows.begin(), rows.end());
}

QPushButton* button(const QString& text, const char* name)
{
    auto* made = new QPushButton(text);
    made->setObjectName(QLatin1String(name));
    made->setAccessibleName(text);
    return made;
}

} // namespace

WealthView::WealthView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    setObjectName(QStringLiteral("wealthView"));
    setAccessibleName(appText("Patrimonio"));

    auto* content = new QWidget;
    // It draws nothing of its own and its cards keep their place from the top: a card growing (a plan
    // unfolded) repaints what moved, not the whole page.
    content->setAttribute(Qt::WA_StaticContents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    // These calls create the tiles, the chart, the buttons and the lists, so they come before the
    // RowLists, which take the buttons, and before refreshNow(), which writes to the rest.
    column->addWidget(makeTiles());
    column->addWidget(makeChartCard());
    column->addWidget(makeLoansCard());
    column->addWidget(makeAssetsCard());
    column->addStretch(1);

    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QStringLiteral("wealthScroll"));
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // A loan or an asset deleted with the keyboard in its row (its "Elimina", its plan) hands the keyboard
    // to the same control of the row now in its place, never along the window's chain out of the page.
    loans_ = new RowList(
        *this, [this] { return widgets(loanRows()); }, newLoan_, QStringLiteral("loans"));
    assets_ = new RowList(
        *this, [this] { return widgets(assetRows()); }, newAsset_, QStringLiteral("assets"));

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &WealthView::scheduleRefresh);
    // Called directly, so the page has its figures without waiting for the event loop.
    refreshNow();
}

QWidget* WealthView::makeTiles()
{
    // One row of four on a wide page; two rows of two when the amounts would not fit side by side.
    auto* row = new QWidget;
    auto* grid = new AdaptiveGridLayout(tileMinimumWidth, 12, 12, row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setStretchesToRowHeight(true);
    // The order has to match the indices refreshNow() uses for tiles_, or amounts would appear
    // under the wrong label.
    const std::array<const char*, 4> labels {"Conti", "Beni", "Debiti", "Patrimonio netto"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        tiles_[i] = new WealthTile(appText(labels[i]), i == netWorth);
        grid->addWidget(tiles_[i]);
    }
    return row;
}

QWidget* WealthView::makeChartCard()
{
    CardFrame* frame = card("chartCard", 10);
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new PlainLabel(appText("Patrimonio netto"), TextStyle::headline));
    titles->addWidget(new SecondaryLabel(appText("Ultimi 12 mesi, a fine mese"), TextStyle::subheadline));
    column->addLayout(titles);
    chart_ = new NetWorthChart;
    column->addWidget(chart_);
    return frame;
}

QWidget* WealthView::makeLoansCard()
{
    CardFrame* frame = card("loansCard", 12);
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    newLoan_ = button(appText("Nuovo prestito…"), "newLoanButton");
    // The clock is read at the click, not when the page is built, so a page left open still starts
    // the draft from the present.
    connect(newLoan_, &QPushButton::clicked, this, [this] { editLoan(LoanDraft::fresh(model_.now())); });
    column->addLayout(header(appText("Prestiti e mutui"), newLoan_));
    loansNote_ = new SecondaryLabel(appText("Inserisci capitale, tasso e durata: Orvanta calcola la rata, il piano di "
                                            "ammortamento e quanto resta da pagare."));
    loansNote_->setObjectName(QStringLiteral("loansNote"));
    loansNote_->setWordWrap(true);
    column->addWidget(loansNote_);
    loanList_ = new QVBoxLayout;
    loanList_->setContentsMargins(0, 0, 0, 0);
    loanList_->setSpacing(12);
    column->addLayout(loanList_);
    return frame;
}

QWidget* WealthView::makeAssetsCard()
{
    CardFrame* frame = card("assetsCard", 12);
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    newAsset_ = button(appText("Nuovo bene…"), "newAssetButton");
    connect(newAsset_, &QPushButton::clicked, this, [this] { editAsset(AssetDraft::fresh()); });
    column->addLayout(header(appText("Beni"), newAsset_));
    assetsNote_
        = new SecondaryLabel(appText("Auto, casa, investimenti: aggiungi un valore e aggiornalo quando vuoi."));
    assetsNote_->setObjectName(QStringLiteral("assetsNote"));
    assetsNote_->setWordWrap(true);
    column->addWidget(assetsNote_);
    assetList_ = new QVBoxLayout;
    assetList_->setContentsMargins(0, 0, 0, 0);
    assetList_->setSpacing(12);
    column->addLayout(assetList_);
    return frame;
}

void WealthView::scheduleRefresh()
{
    // Several changes before the event loop runs again share one refresh: three in a row queue a
    // single call.
    if (pending_)
        return;
    pending_ = true;
    // Queued on this object, so the call is dropped if the page is destroyed first.
    QMetaObject::invokeMethod(this, &WealthView::refreshNow, Qt::QueuedConnection);
}

void WealthView::refreshNow()
{
    // Cleared before the work, so a change reported during the refresh queues another instead of
    // being lost.
    pending_ = false;
    // What the figures stand for; showEvent() compares it with the present.
    refreshedFor_ = {model_.ledgerRevision(), model_.currentMinute()};
    const NetWorth& figures = model_.netWorth();
    tiles_[accounts]->setValue(figures.accounts);
    tiles_[assets]->setValue(figures.assets);
    // Debts are shown as a negative amount. With accounts 3000, assets 5000 and debts 1000 this
    // tile gets -1000 and the net worth below 7000.
    tiles_[debts]->setValue(Decimal(0) - figures.debts);
    tiles_[netWorth]->setValue(figures.accounts + figures.assets - figures.debts);
    chart_->setPoints(model_.netWorthTrend(), model_.calendar());
    layOutLoans();
    layOutAssets();
}

void WealthView::layOutLoans()
{
    const std::vector<Loan>& loans = model_.ledger().loans;
    std::vector<Uuid> ids;
    ids.reserve(loans.size());
    for (const Loan& loan : loans) {
        // Of loans sharing an id only the first counts: the map has one row per id, and one widget
        // can't stand twice in the list.
        if (std::find(ids.begin(), ids.end(), loan.id) != ids.end())
            continue;
        ids.push_back(loan.id);
        // A new id enters the map with a null pointer, the sign that its row is still to be made.
        // It also makes ids differ from loanIDs_, so the new row is sure to reach the layout
        // below.
        LoanRow*& row = loansByID_[loan.id];
        if (!row) {
            row = new LoanRow(model_, loan);
            connect(
                row, &LoanRow::editRequested, this, [this](const Loan& edited) { editLoan(LoanDraft::from(edited)); });
        } else {
            row->setLoan(loan);
        }
    }
    // The hint stands in for the list only while there are no loans.
    loansNote_->setVisible(ids.empty());
    // Same loans in the same order: nothing moves, and changed contents have already reached the
    // rows through setLoan().
    if (ids == loanIDs_)
        return;
    loans_->change([&] {
        for (auto it = loansByID_.begin(); it != loansByID_.end();) {
            if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
                ++it;
                continue;
            }
            // deleteLater() leaves the row alive until control returns to the event loop, so it is
            // hidden at once. Erasing yields the next iterator, which keeps the loop valid.
            it->second->hide();
            it->second->deleteLater();
            it = loansByID_.erase(it);
        }
        // Three rows need two dividers. Written as a sum because ids.size() - 1 would wrap around
        // with no loans. Surplus dividers are kept for later use.
        while (dividers_.size() + 1 < ids.size())
            dividers_.push_back(new RowDivider);
        // Dividers and rows are all taken out first and then appended, which gives row, divider,
        // row whatever the old order was. removeWidget() neither deletes nor hides a widget.
        for (RowDivider* divider : dividers_)
            loanList_->removeWidget(divider);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            LoanRow* row = loansByID_.at(ids[i]);
            loanList_->removeWidget(row);
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i > 0) {
                loanList_->addWidget(dividers_[i - 1]);
                dividers_[i - 1]->show();
            }
            LoanRow* row = loansByID_.at(ids[i]);
            loanList_->addWidget(row);
            showWithPage(*row);
        }
        // Hides the dividers beyond the last gap: with three loans and four dividers, those at 2
        // and 3. With no loans the start is 0, so all of them are hidden.
        for (std::size_t i = ids.empty() ? 0 : ids.size() - 1; i < dividers_.size(); ++i)
            dividers_[i]->hide();
        // Until this line loanIDs_ may still name rows already erased from the map, for which at()
        // in loanRows() would throw, so neither it nor tabChain() may run earlier in this block.
        // updateTabOrder() needs the new order and comes after.
        loanIDs_ = std::move(ids);
        updateTabOrder();
    });
}

void WealthView::layOutAssets()
{
    const std::vector<Asset>& assets = model_.ledger().assets;
    std::vector<Uuid> ids;
    ids.reserve(assets.size());
    for (const Asset& asset : assets) {
        if (std::find(ids.begin(), ids.end(), asset.id) != ids.end())
            continue;
        ids.push_back(asset.id);
        AssetRow*& row = assetsByID_[asset.id];
        if (!row) {
            row = new AssetRow(model_, asset);
            connect(row, &AssetRow::valuateRequested, this, &WealthView::valuate);
            connect(row, &AssetRow::editRequested, this,
                [this](const Asset& edited) { editAsset(AssetDraft::from(edited)); });
        } else if (!(row->asset() == asset)) {
            // Reached only when the asset differs, so an unchanged one leaves its row untouched.
            row->setAsset(asset);
        }
    }
    assetsNote_->setVisible(ids.empty());
    if (ids == assetIDs_)
        return;
    assets_->change([&] {
        for (auto it = assetsByID_.begin(); it != assetsByID_.end();) {
            if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
                ++it;
                continue;
            }
            it->second->hide();
            it->second->deleteLater();
            it = assetsByID_.erase(it);
        }
        // Without dividers each row can go straight to its index. From A, B, C to C, A, B: C is
        // put at 0, then A at 1 and B at 2; after each step the rows up to i are in their final
        // order.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            AssetRow* row = assetsByID_.at(ids[i]);
            assetList_->removeWidget(row);
            assetList_->insertWidget(static_cast<int>(i), row);
            showWithPage(*row);
        }
        // As with the loans, the ids are replaced before the tab order is built from them.
        assetIDs_ = std::move(ids);
        updateTabOrder();
    });
}

// Rows made after the buttons would otherwise follow them: Tab goes down each card's rows in order.
void WealthView::updateTabOrder()
{
    chainTabOrder(tabChain());
}

// The Tab order from top to bottom: the new-loan button, the loans' controls, the new-asset
// button, the assets' controls. A plan's table joins right after its toggle once it exists, since
// planView() is null before the first unfolding.
std::vector<QWidget*> WealthView::tabChain() const
{
    std::vector<QWidget*> chain {newLoan_};
    for (const Uuid& id : loanIDs_) {
        const LoanRow* row = loansByID_.at(id);
        chain.insert(chain.end(), {row->editButton(), row->deleteButton(), row->planToggle()});
        if (row->planView())
            chain.push_back(row->planView());
    }
    chain.push_back(newAsset_);
    for (const Uuid& id : assetIDs_) {
        const AssetRow* row = assetsByID_.at(id);
        chain.insert(chain.end(), {row->valuateButton(), row->editButton(), row->deleteButton()});
    }
    return chain;
}

// Follows loanIDs_, the order on screen, not that of the map.
std::vector<LoanRow*> WealthView::loanRows() const
{
    std::vector<LoanRow*> rows;
    for (const Uuid& id : loanIDs_)
        rows.push_back(loansByID_.at(id));
    return rows;
}

std::vector<AssetRow*> WealthView::assetRows() const
{
    std::vector<AssetRow*> rows;
    for (const Uuid& id : assetIDs_)
        rows.push_back(assetsByID_.at(id));
    return rows;
}

int WealthView::shownLoanDividers() const
{
    // isHidden() tells whether the divider itself was hidden, so the count also holds while the
    // page isn't on screen, when isVisible() would be false for all.
    return static_cast<int>(
        std::count_if(dividers_.begin(), dividers_.end(), [](const RowDivider* d) { return !d->isHidden(); }));
}

// Keeps at most one editor per slot: one still open is closed before the new one takes its place.
// Closing deletes an editor, and the QPointer then turns null by itself, so the slot never
// dangles. open() returns at once, without waiting for the user.
template <typename Editor> Editor* WealthView::present(QPointer<Editor>& slot, Editor* editor)
{
    if (slot)
        slot->close();
    slot = editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
    return editor;
}

LoanEditor* WealthView::loanEditor() const
{
    return loanEditor_;
}

AssetEditor* WealthView::assetEditor() const
{
    return assetEditor_;
}

ValuationEditor* WealthView::valuationEditor() const
{
    return valuationEditor_;
}

void WealthView::editLoan(const LoanDraft& draft)
{
    present(loanEditor_, new LoanEditor(model_, draft, this));
}

void WealthView::editAsset(const AssetDraft& draft)
{
    present(assetEditor_, new AssetEditor(model_, draft, this));
}

void WealthView::valuate(const Asset& asset)
{
    present(valuationEditor_, new ValuationEditor(model_, asset, this));
}

// Ledger changes queue a refresh even while the page is hidden, but the passing of time doesn't:
// figures taken for revision 7 at minute 100 are renewed when the page is shown at minute 101.
void WealthView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The figures depend on the time: taken again when the page comes into view in another minute.
    if (refreshedFor_ != std::pair<std::int64_t, std::int64_t>(model_.ledgerRevision(), model_.currentMinute()))
        scheduleRefresh();
}

void WealthView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    // Without a custom theme nothing is filled, and the background is left to the platform's own
    // look.
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void WealthView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The background comes from themePalette() rather than the widget's palette, so a repaint is
    // asked for explicitly.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
