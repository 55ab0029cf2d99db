#include "app/ui/shell/sidebar_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/shell/sidebar_accessible.h"
#include "app/ui/shell/sidebar_delegate.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/theme/theme_manager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

namespace orvanta::ui {

SidebarView::SidebarView(QWidget* parent)
    : QListView(parent)
    , rows_(new SidebarModel(this))
{
    SidebarAccessible::install();
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(appText("Pagine"));
    setItemDelegate(new SidebarDelegate(this));
    QListView::setModel(rows_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setMinimumWidth(minimumWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    connect(rows_, &QAbstractItemModel::modelReset, this, &SidebarView::showSelection);
    // A click's press has shown the page; its release, Return or a double click choose it.
    connect(this, &QAbstractItemView::clicked, this, &SidebarView::choosePage);
    connect(this, &QAbstractItemView::activated, this, &SidebarView::choosePage);
    applyThemeBackground();
}

QSize SidebarView::sizeHint() const
{
    return {preferredWidth, QListView::sizeHint().height()};
}

void SidebarView::setLedgerModel(LedgerViewModel* model)
{
    disconnect(selectionConnection_);
    model_ = model;
    rows_->setModel(model);
    if (model)
        selectionConnection_
            = connect(model, &LedgerViewModel::sidebarSelectionChanged, this, &SidebarView::showSelection);
    showSelection();
}

void SidebarView::showSelection()
{
    if (!model_)
        return;
    showing_ = true;
    const std::optional<SidebarItem> selection = model_->sidebarSelection();
    const std::optional<int> row = selection ? rows_->row(*selection) : std::nullopt;
    if (row) {
        setCurrentIndex(rows_->index(*row));
    } else {
        selectionModel()->clearSelection();
        // Through the view: Qt then leaves the list without a current row when it gets the keys, rather
        // than making its first row current, which would read as the page shown.
        setCurrentIndex({});
    }
    showing_ = false;
}

QModelIndex SidebarView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QListView::moveCursor(action, modifiers);
    const bool backwards = action == MoveUp || action == MovePrevious || action == MovePageUp || action == MoveHome;
    while (next.isValid() && rows_->kind(next.row()) == SidebarModel::RowKind::header) {
        const int row = next.row() + (backwards ? -1 : 1);
        next = row >= 0 && row < rows_->rowCount() ? rows_->index(row) : QModelIndex();
    }
    return next.isValid() ? next : currentIndex();
}

// A page is chosen by selecting its row: the user's keys and clicks select the row they make current.
// Qt moves the current row alone on its own (the list given the keys, rows removed under it): never a
// choice.
void SidebarView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    if (!selected.indexes().isEmpty())
        showPageOf(selected.indexes().constFirst());
}

void SidebarView::showPageOf(const QModelIndex& index)
{
    if (showing_ || !model_ || !index.isValid() || rows_->kind(index.row()) == SidebarModel::RowKind::header)
        return;
    model_->setSidebarSelection(rows_->item(index.row()));
}

void SidebarView::choosePage(const QModelIndex& index)
{
    if (!model_ || !index.isValid() || rows_->kind(index.row()) == SidebarModel::RowKind::header)
        return;
    setCurrentIndex(index);
    // Also the row already current, which no longer moves.
    showPageOf(index);
    Q_EMIT pageChosen();
}

QMenu* SidebarView::makeContextMenu(const QModelIndex& index)
{
    if (!index.isValid() || !model_ || rows_->kind(index.row()) != SidebarModel::RowKind::savedSearch)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("savedSearchMenu"));
    QAction* remove = menu->addAction(icons::symbolIcon(QStringLiteral("trash")), appText("Elimina la ricerca"));
    remove->setObjectName(QStringLiteral("deleteSavedSearch"));
    const Uuid id = rows_->item(index.row()).savedSearchID();
    QPointer<LedgerViewModel> model = model_;
    connect(remove, &QAction::triggered, this, [model, id] {
        if (model)
            model->deleteSavedSearch(id);
    });
    return menu;
}

void SidebarView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = event->reason() == QContextMenuEvent::Keyboard ? currentIndex() : indexAt(event->pos());
    QMenu* menu = makeContextMenu(index);
    if (!menu)
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? visualRect(index).bottomLeft() : event->pos();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(at));
}

void SidebarView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyThemeBackground();
}

void SidebarView::applyThemeBackground()
{
    // The custom themes paint the sidebar in the card colour; the others keep the style's own.
    const ThemePalette& palette = themePalette();
    QPalette own = QApplication::palette(this);
    if (palette.isCustom)
        own.setColor(QPalette::Base, palette.cardBackground.color());
    else
        own.setColor(QPalette::Base, own.color(QPalette::Window));
    if (own != this->palette())
        setPalette(own);
}

} // namespace orvanta::ui
