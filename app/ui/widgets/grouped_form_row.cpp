#include "app/ui/widgets/grouped_form_row.h"

#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>
#include <QPainter>

namespace orvanta::ui {

namespace {

constexpr int sideMargin = 10;
constexpr int verticalMargin = 6;
constexpr int minimumRowHeight = 32;

QHBoxLayout* rowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(sideMargin, verticalMargin, sideMargin, verticalMargin);
    layout->setSpacing(12);
    row->setMinimumHeight(minimumRowHeight);
    return layout;
}

} // namespace

GroupedFormRow::GroupedFormRow(const QString& label, QWidget* field, QWidget* parent)
    : QWidget(parent)
    , label_(new PlainLabel(label, this))
    , field_(field)
{
    label_->setObjectName(QStringLiteral("rowLabel"));
    // A long label (a person's name, a long translation) wraps, leaving its field the room it needs.
    label_->setWordWrap(true);
    label_->setBuddy(field_);
    if (field_->accessibleName().isEmpty())
        field_->setAccessibleName(label);
    QHBoxLayout* layout = rowLayout(this);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    if (field_->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
        layout->addWidget(field_, 1, Qt::AlignVCenter);
    } else {
        layout->addStretch(1);
        layout->addWidget(field_, 0, Qt::AlignVCenter);
    }
}

GroupedFormRow::GroupedFormRow(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , field_(content)
{
    rowLayout(this)->addWidget(field_, 1);
}

bool GroupedFormRow::isLastShownRow() const
{
    const QWidget* card = parentWidget();
    if (!card || !card->layout())
        return true;
    const QLayout* rows = card->layout();
    const int own = rows->indexOf(this);
    for (int i = own + 1; i < rows->count(); ++i) {
        const QWidget* next = rows->itemAt(i)->widget();
        if (next && next->isVisibleTo(card))
            return false;
    }
    return true;
}

bool GroupedFormRow::linesUpField() const
{
    return label_ && !isHidden() && (field_->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
}

// The label's text on one line; a pixel more, as the text's own width is not a whole number.
int GroupedFormRow::oneLineWidth() const
{
    if (!label_)
        return 0;
    if (label_->text() != measuredText_ || label_->font() != measuredFont_) {
        measuredText_ = label_->text();
        measuredFont_ = label_->font();
        measuredWidth_ = label_->fontMetrics().horizontalAdvance(measuredText_) + 1;
    }
    return measuredWidth_;
}

// The widest label of the section's rows whose fields line up, on one line.
int GroupedFormRow::labelColumnWidth() const
{
    int widest = 0;
    const QWidget* card = parentWidget();
    if (!card)
        return widest;
    for (const QObject* child : card->children()) {
        const auto* row = qobject_cast<const GroupedFormRow*>(child);
        if (row && row->linesUpField())
            widest = std::max(widest, row->oneLineWidth());
    }
    return widest;
}

// A wrapped label asks for a line of some eighty characters and a layout short of room takes as much
// from the field as from the label, leaving the field a sliver: the label gets what the field's own
// width leaves, and never less than half the row. `column` is the section's widest lined-up label.
void GroupedFormRow::limitLabelWidth(int column)
{
    if (!label_)
        return;
    const auto* layout = static_cast<const QHBoxLayout*>(this->layout());
    const QMargins margins = layout->contentsMargins();
    const int room = width() - margins.left() - margins.right() - layout->spacing();
    const int limit = std::max(std::max(room / 2, room - field_->sizeHint().width()), 0);
    if (label_->maximumWidth() != limit)
        label_->setMaximumWidth(limit);
    // A label that fits on one line keeps to one: QLabel alone would wrap a short one into a narrow block.
    const int width = std::min(std::max(linesUpField() ? column : 0, oneLineWidth()), limit);
    if (label_->minimumWidth() != width)
        label_->setMinimumWidth(width);
}

// A row shown, hidden or relabelled moves the line its neighbours' fields start on.
void GroupedFormRow::relineSection()
{
    const QWidget* card = parentWidget();
    if (!card)
        return;
    const int column = labelColumnWidth();
    for (QObject* child : card->children())
        if (auto* row = qobject_cast<GroupedFormRow*>(child))
            row->limitLabelWidth(column);
}

bool GroupedFormRow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        relineSection();
    return handled;
}

void GroupedFormRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    limitLabelWidth(labelColumnWidth());
}

void GroupedFormRow::paintEvent(QPaintEvent*)
{
    if (isLastShownRow())
        return;
    // A one-pixel rectangle, not a line: Qt's raster engine hands a translucent line to its thread pool
    // pixel by pixel, and the main thread waits for it.
    QPainter painter(this);
    painter.fillRect(QRect(sideMargin, height() - 1, width() - 2 * sideMargin + 1, 1), themePalette().separator.color());
}

// The row above may have become the last shown one, or stopped being it.
void GroupedFormRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relineSection();
    if (parentWidget())
        parentWidget()->update();
}

void GroupedFormRow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    relineSection();
    if (parentWidget())
        parentWidget()->update();
}

} // namespace orvanta::ui
