/*
 * Paints and runs a grid of cells numbered row by row from 0, with cellRect() as the one source of
 * geometry for painting, hit testing and tooltips. Two pieces of state live side by side:
 * selection_, the chosen symbol's name, and cursor_, the cell the keyboard is on. Arrow keys, Home
 * and End move cursor_ alone, while a click or Space goes through choose(), which moves both.
 * setSelection() sends the signal and the selection events for screen readers, whoever called it.
 */
#include "app/ui/organisation/symbol_grid.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/organisation/symbol_grid_accessible.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr qreal cornerRadius = 7;
constexpr qreal borderWidth = 1.5;
constexpr qreal selectedFillOpacity = 0.22;
// The symbol inside its 32-point cell, as large as a body-text symbol.
constexpr qreal symbolSide = 18;

} // namespace

SymbolGrid::SymbolGrid(const QStringList& symbols, QWidget* parent)
    : QWidget(parent)
    , symbols_(symbols)
{
    // Before anything asks for the grid's interface: Qt keeps the first one made.
    static const bool accessible = [] {
        // The static initialiser runs once per process, for the first grid made, however many
        // follow.
        installSymbolGridAccessible();
        return true;
    }();
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(false);
    // The symbols are set at construction and have no setter, so the size can be fixed for good.
    setFixedSize(sizeHint());
}

QSize SymbolGrid::sizeHint() const
{
    const int count = static_cast<int>(symbols_.size());
    // Rounds up to whole rows: 20 symbols give (20 + 8) / 9 = 3 rows, so a height of 3 * 32 + 2 *
    // 6 = 108. The width is 9 * 36 + 8 * 6 = 372 even for a single symbol. An empty list needs its
    // own case, or the height would come out as -6.
    const int rows = (count + columns - 1) / columns;
    const int width = columns * columnWidth + (columns - 1) * spacing;
    const int height = rows == 0 ? 0 : rows * cellSide + (rows - 1) * spacing;
    return {width, height};
}

QRect SymbolGrid::cellRect(int index) const
{
    if (index < 0 || index >= symbols_.size())
        return {};
    const int column = index % columns;
    const int row = index / columns;
    // The 32-wide cell is centred in its 36-wide column. Index 10 is column 1, row 1: left is 1 *
    // 42 + 2 = 44 and top is 1 * 38 = 38.
    const int left = column * (columnWidth + spacing) + (columnWidth - cellSide) / 2;
    return {left, row * (cellSide + spacing), cellSide, cellSide};
}

int SymbolGrid::cellAt(const QPoint& point) const
{
    // A point in the gaps between cells belongs to none of them and gives -1.
    for (int i = 0; i < symbols_.size(); ++i)
        if (cellRect(i).contains(point))
            return i;
    return -1;
}

void SymbolGrid::setSelection(const QString& symbol)
{
    // Setting the same name again sends neither the signal nor any event, so a caller may write
    // back the name it has just received without starting a loop.
    if (symbol == selection_)
        return;
    // Looked up before selection_ changes, as the old name is needed to report which cell lost the
    // selection.
    const int before = static_cast<int>(symbols_.indexOf(selection_));
    selection_ = symbol;
    const int at = static_cast<int>(symbols_.indexOf(selection_));
    if (at >= 0)
        cursor_ = at;
    setAccessibleDescription(selection_);
    update();
    // The old cell is reported as removed, then the new one as added. Either index is -1, and
    // skipped, when its name is not in the list.
    for (const int cell : {before, at})
        if (cell >= 0 && QAccessible::isActive()) {
            QAccessibleEvent changed(this, cell == at ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            changed.setChild(cell);
            QAccessible::updateAccessibility(&changed);
        }
    // Sent last, so a listener that reads the grid finds the selection, the cursor and the
    // description already up to date.
    Q_EMIT selectionChanged(selection_);
}

void SymbolGrid::tellFocusedCell()
{
    // An empty list is caught by the range test too, as cursor_ stays 0 there and no cell exists
    // to announce.
    if (!QAccessible::isActive() || !hasFocus() || cursor_ < 0 || cursor_ >= symbols_.size())
        return;
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(cursor_);
    QAccessible::updateAccessibility(&focused);
}

void SymbolGrid::choose(int cell)
{
    if (cell < 0 || cell >= symbols_.size())
        return;
    cursor_ = cell;
    setSelection(symbols_[cell]);
    // setSelection() returns early for a symbol already chosen, but the cursor may still have come
    // from another cell, so its ring needs this repaint.
    update();
}

void SymbolGrid::moveCursor(int cell)
{
    if (symbols_.isEmpty())
        return;
    // Left on cell 0 asks for -1 and stays at 0, while Right on cell 8 goes on to cell 9, the
    // start of the next row.
    cursor_ = std::clamp(cell, 0, static_cast<int>(symbols_.size()) - 1);
    update();
    tellFocusedCell();
}

bool SymbolGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int cell = cellAt(help->pos());
        if (cell < 0) {
            // Between cells there is no name to show, so a tip left from a neighbouring cell is
            // taken down.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Given the cell's rectangle, Qt hides the tip once the mouse leaves that cell, so the
        // next cell can show its own.
        QToolTip::showText(help->globalPos(), plainToolTip(symbols_[cell]), this, cellRect(cell));
        return true;
    }
    return QWidget::event(event);
}

void SymbolGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = themePalette().accent.color();
    const QColor foreground = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < symbols_.size(); ++i) {
        const QRectF cell = cellRect(i);
        const bool selected = symbols_[i] == selection_;
        if (selected) {
            QColor fill = accent;
            fill.setAlphaF(static_cast<float>(selectedFillOpacity));
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(cell, cornerRadius, cornerRadius);
            // A stroke is centred on its path, so the outline is drawn 1.5 / 2 = 0.75 further in
            // to stay inside the cell, with the radius reduced to 6.25 to match.
            const qreal inset = borderWidth / 2;
            painter.setPen(QPen(accent, borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                cell.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
        }
        if (hasFocus() && i == cursor_) {
            // The keyboard's place, drawn outside the selection's outline so both stay readable.
            QColor ring = accent;
            ring.setAlphaF(0.55f);
            painter.setPen(QPen(ring, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(cell.adjusted(-2, -2, 2, 2), cornerRadius + 2, cornerRadius + 2);
        }
        QRectF image(0, 0, symbolSide, symbolSide);
        image.moveCenter(cell.center());
        icons::paintSymbol(painter, image, symbols_[i], foreground);
    }
}

void SymbolGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int cell = cellAt(event->position().toPoint());
    if (cell < 0)
        return;
    choose(cell);
}

void SymbolGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(cursor_ - 1);
        break;
    case Qt::Key_Right:
        moveCursor(cursor_ + 1);
        break;
    case Qt::Key_Up:
        // Tested here because moveCursor() would clamp: Up from cell 3 would otherwise jump to
        // cell 0 instead of staying put.
        if (cursor_ >= columns)
            moveCursor(cursor_ - columns);
        break;
    case Qt::Key_Down:
        // Moves only if there is a cell straight below. With 20 symbols, Down from cell 10 reaches
        // 19, while from 11 it would need cell 20 and stays.
        if (cursor_ + columns < symbols_.size())
            moveCursor(cursor_ + columns);
        break;
    case Qt::Key_Home:
        moveCursor(0);
        break;
    case Qt::Key_End:
        // An empty list passes -1, which moveCursor() ignores.
        moveCursor(static_cast<int>(symbols_.size()) - 1);
        break;
    case Qt::Key_Space:
        choose(cursor_);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Leaves before accept() below, so the base class decides what becomes of keys the grid
        // does not use.
        return;
    }
    event->accept();
}

void SymbolGrid::focusInEvent(QFocusEvent* event)
{
    // The keyboard starts on the chosen cell when there is one.
    if (const int at = static_cast<int>(symbols_.indexOf(selection_)); at >= 0)
        cursor_ = at;
    update();
    QWidget::focusInEvent(event);
    tellFocusedCell();
}

void SymbolGrid::focusOutEvent(QFocusEvent* event)
{
    // Repainted to remove the keyboard ring, which is drawn only while the grid has the focus;
    // cursor_ itself is kept.
    update();
    QWidget::focusOutEvent(event);
}

} // namespace orvanta::ui
