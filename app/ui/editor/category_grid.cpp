/*
 * Shows the categories as a group of checkable tiles in which at most one is chosen. selection_, a
 * category id, is the one source of truth: showSelection derives from it which tile is checked and
 * which one Tab stops at. Clicks, through toggled, and arrow keys, through eventFilter, both end
 * in choose, which emits selectionChanged; setSelection changes the same state without a signal.
 * An id that no tile has leaves all tiles unchecked.
 */
#include "app/ui/editor/category_grid.h"

#include "app/ui/editor/category_tile.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/adaptive_grid_layout.h"
#include "app/ui/widgets/focus_keeping.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace orvanta::ui {

CategoryGrid::CategoryGrid(QWidget* parent)
    : QWidget(parent)
    , grid_(new AdaptiveGridLayout(minimumColumnWidth, gap, gap, this))
{
    setObjectName(QStringLiteral("categoryGrid"));
    // The tiles' font, set once here for them to inherit rather than on each tile as it is made.
    setFont(textStyleFont(TextStyle::callout));
    grid_->setStretchesToRowHeight(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CategoryGrid::setCategories(const std::vector<TransactionCategory>& categories)
{
    if (categories == categories_)
        return;
    categories_ = categories;
    for (CategoryTile* tile : tiles_)
        delete tile;
    tiles_.clear();
    tiles_.reserve(categories_.size());
    for (const TransactionCategory& category : categories_) {
        auto* tile = new CategoryTile(QString::fromStdString(category.id), QString::fromStdString(category.name),
            QString::fromStdString(category.symbol), tint_, this);
        // The grid sees a tile's arrow keys first; QAbstractButton would otherwise move through
        // the exclusive group by its own rules.
        tile->installEventFilter(this);
        // A click, Space or a screen reader's toggle: each turns the tile on.
        connect(tile, &QAbstractButton::toggled, this, [this, tile](bool on) {
            // Being turned off needs no answer, since another tile was chosen, and neither does a
            // toggle of the tile already selected.
            if (on && tile->categoryID() != selection_)
                choose(tile);
        });
        grid_->addWidget(tile);
        tiles_.push_back(tile);
    }
    // Made after the sheet's other controls: Tab reaches the grid after the "+" above it, not last.
    placeInTabOrder(*this, std::vector<QWidget*>(tiles_.begin(), tiles_.end()));
    // New tiles start unchecked; selection_ outlives the rebuild and takes hold again if its
    // category is still there.
    showSelection();
    updateGeometry();
}

void CategoryGrid::setTint(const QColor& tint)
{
    tint_ = tint;
    for (CategoryTile* tile : tiles_)
        tile->setTint(tint);
}

void CategoryGrid::setSelection(const QString& categoryID)
{
    selection_ = categoryID;
    showSelection();
}

CategoryTile* CategoryGrid::tile(const QString& categoryID) const
{
    for (CategoryTile* tile : tiles_)
        if (tile->categoryID() == categoryID)
            return tile;
    return nullptr;
}

int CategoryGrid::columnCount() const
{
    return grid_->columnCount(width());
}

int CategoryGrid::heightForWidth(int width) const
{
    return grid_->heightForWidth(width);
}

void CategoryGrid::choose(CategoryTile* tile)
{
    selection_ = tile->categoryID();
    showSelection();
    // Emitted last, so a listener that asks the grid already finds the new selection and the tiles
    // in step with it.
    Q_EMIT selectionChanged(selection_);
}

void CategoryGrid::showSelection()
{
    CategoryTile* chosen = tile(selection_);
    // An exclusive button refuses to be unchecked; the grid says which one is chosen, also none.
    for (CategoryTile* tile : tiles_) {
        // Without the blocker, setChecked would emit toggled and lead back into choose while the
        // loop is still running.
        const QSignalBlocker quiet(tile);
        tile->setAutoExclusive(false);
        tile->setChecked(tile == chosen);
        tile->setAutoExclusive(true);
        tile->setFocusPolicy(Qt::ClickFocus);
    }
    // Every tile has just lost its Tab stop. Exactly one gets it back, so that Tab can still enter
    // the grid when nothing is chosen; an empty grid has none.
    CategoryTile* stop = chosen ? chosen : (tiles_.empty() ? nullptr : tiles_.front());
    if (stop)
        stop->setFocusPolicy(Qt::StrongFocus);
}

bool CategoryGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* tile = qobject_cast<CategoryTile*>(watched);
    const auto at = std::find(tiles_.begin(), tiles_.end(), tile);
    if (!tile || at == tiles_.end())
        return QWidget::eventFilter(watched, event);
    const int index = static_cast<int>(at - tiles_.begin());
    // Up and Down step by the columns at the current width. With 7 tiles in 3 columns, Down from
    // index 1 goes to 4, but from 5 it would reach 8, past the last, and nothing moves. Right from
    // 2 goes to 3, the start of the next row.
    const int columns = columnCount();
    int target = index;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        target = index - 1;
        break;
    case Qt::Key_Right:
        target = index + 1;
        break;
    case Qt::Key_Up:
        target = index - columns;
        break;
    case Qt::Key_Down:
        target = index + columns;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    if (target >= 0 && target < static_cast<int>(tiles_.size())) {
        CategoryTile* next = tiles_[static_cast<std::size_t>(target)];
        choose(next);
        // Any focus reason but the mouse lets the tile show the tooltip of a cut name.
        next->setFocus(Qt::TabFocusReason);
    }
    // Arrow keys are consumed even at the grid's edge, so the button's own handling does not move
    // the focus instead.
    return true;
}

} // namespace orvanta::ui
