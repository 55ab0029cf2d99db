/*
 * Shows the months' figures as a grid of labels, with the header in grid row 0, the divider in row
 * 1 and the months from row 2 on. setMonths stores new figures and calls rebuild, which adds or
 * deletes labels to fit the number of months and then rewrites their texts. The labels are kept in
 * one flat list, row after row, and both rebuild and cell compute positions from that order.
 */
#include "app/ui/charts/trend_table.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>

namespace orvanta::ui {

namespace {

constexpr int columns = 4;

Qt::Alignment alignment(int column)
{
    return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

} // namespace

TrendTable::TrendTable(QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
    , divider_(new QFrame(this))
{
    setObjectName(QStringLiteral("trendTable"));
    setAccessibleName(appText("Mostra i dati in tabella"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(24);
    grid_->setVerticalSpacing(6);
    const char* headers[columns] = {"Mese", "Entrate", "Uscite", "Saldo"};
    for (int column = 0; column < columns; ++column) {
        auto* header = new SecondaryLabel(appText(headers[column]), TextStyle::caption, this);
        header->setFont(withWeight(textStyleFont(TextStyle::caption), QFont::DemiBold));
        header->setObjectName(QStringLiteral("trendTableHeader%1").arg(column));
        grid_->addWidget(header, 0, column, alignment(column));
    }
    divider_->setObjectName(QStringLiteral("trendTableDivider"));
    divider_->setFrameShape(QFrame::HLine);
    divider_->setFrameShadow(QFrame::Plain);
    divider_->setFixedHeight(1);
    grid_->addWidget(divider_, 1, 0, 1, columns);
    // The numbers keep to their columns; the space left over goes after the grid.
    grid_->setColumnStretch(columns, 1);
    applyDividerColor();
}

void TrendTable::setMonths(std::vector<MonthTotals> months, const Calendar& calendar)
{
    if (months == months_ && calendar == calendar_)
        return;
    months_ = std::move(months);
    calendar_ = calendar;
    rebuild();
}

void TrendTable::rebuild()
{
    const QFont font = withMonospacedDigits(textStyleFont(TextStyle::callout));
    const std::size_t needed = months_.size() * columns;
    // Taking labels from the end leaves the others in their grid places. Going from 12 months to
    // 10 cuts 48 labels to 40; deleting a label also takes it out of the layout.
    while (cells_.size() > needed) {
        delete cells_.back();
        cells_.pop_back();
    }
    while (cells_.size() < needed) {
        // The flat index gives the place: label 9 belongs to month row 9 / 4 = 2 and column 9 % 4
        // = 1, and goes into grid row 4, below header and divider.
        const int index = static_cast<int>(cells_.size());
        auto* label = new PlainLabel({}, TextStyle::callout, this);
        label->setFont(font);
        label->setObjectName(QStringLiteral("trendCell%1_%2").arg(index / columns).arg(index % columns));
        grid_->addWidget(label, 2 + index / columns, index % columns, alignment(index % columns));
        cells_.push_back(label);
    }
    // Labels kept from before still show the earlier figures, so the texts are set for old and new
    // ones alike.
    for (std::size_t row = 0; row < months_.size(); ++row)
        for (int column = 0; column < columns; ++column)
            cells_[row * columns + static_cast<std::size_t>(column)]->setText(cellText(row, column));
}

QString TrendTable::cellText(std::size_t row, int column) const
{
    if (row >= months_.size())
        return {};
    const MonthTotals& month = months_[row];
    switch (column) {
    case 0:
        return fmt::monthYear(month.month, calendar_);
    case 1:
        return fmt::euro(month.income);
    case 2:
        return fmt::euro(month.expenses);
    // The balance is worked out from the amounts, not the formatted texts: income 100 and expenses
    // 130 give -30.
    default:
        return fmt::euro(month.income - month.expenses);
    }
}

// Null for a row past the last. column must be 0 to 3, since the flat index would otherwise land
// in a neighbouring row.
QLabel* TrendTable::cell(std::size_t row, int column) const
{
    const std::size_t index = row * columns + static_cast<std::size_t>(column);
    return index < cells_.size() ? cells_[index] : nullptr;
}

void TrendTable::applyDividerColor()
{
    QPalette palette = divider_->palette();
    // A plain frame line is drawn in the palette's WindowText colour.
    palette.setColor(QPalette::WindowText, themePalette().separator.color());
    divider_->setPalette(palette);
}

void TrendTable::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The divider has a colour of its own set, which does not follow a theme change by itself.
    // Setting it changes the divider's palette, not this widget's, so the event does not come
    // round again.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyDividerColor();
}

} // namespace orvanta::ui
