/*
 * Stacks the plot, the unemployment note and a foldable table, and passes one set of figures to
 * plot and table alike. The table is filled on each setFigures() even while hidden, so unfolding
 * it only has to show it. showsTable_ records the fold: setShowsTable() changes it and then brings
 * table and arrow into line, whether the button or outside code calls it.
 */
#include "app/ui/charts/trend_chart.h"

#include "app/model/app_texts.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/charts/trend_table.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta::ui {

// The plot, button and table are created without a parent; adding them to the layouts gives them
// one.
TrendChart::TrendChart(QWidget* parent)
    : QWidget(parent)
    , plot_(new TrendPlotView)
    , disclosure_(new QToolButton)
    , table_(new TrendTable)
{
    setObjectName(QStringLiteral("trendChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(plot_);
    column->addWidget(makeCaption());

    // Button and table get a column of their own, with a gap of 8 against the 12 outside.
    auto* group = new QWidget;
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(8);
    disclosure_->setObjectName(QStringLiteral("trendTableDisclosure"));
    disclosure_->setText(appText("Mostra i dati in tabella"));
    disclosure_->setAccessibleName(appText("Mostra i dati in tabella"));
    disclosure_->setAutoRaise(true);
    disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure_->setFont(textStyleFont(TextStyle::callout));
    disclosure_->setFocusPolicy(Qt::StrongFocus);
    groupColumn->addWidget(disclosure_, 0, Qt::AlignLeft);
    groupColumn->addWidget(table_);
    table_->setFont(textStyleFont(TextStyle::callout));
    table_->hide();
    column->addWidget(group);
    // Not a checkable button: a pressed-in look would read as a toggle, not as a disclosure.
    connect(disclosure_, &QToolButton::clicked, this, [this] { setShowsTable(!showsTable_); });
    // setShowsTable() returns early when nothing changes, so the first arrow has to be set here.
    updateDisclosureArrow();
}

QWidget* TrendChart::makeCaption()
{
    caption_ = new QWidget;
    caption_->setObjectName(QStringLiteral("unemploymentCaption"));
    auto* row = new QHBoxLayout(caption_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("person.badge.clock"), 11), 0, Qt::AlignVCenter);
    captionText_
        = new SecondaryLabel(appText("In grigio i mesi con un periodo di disoccupazione."), TextStyle::caption);
    captionText_->setWordWrap(true);
    row->addWidget(captionText_, 1);
    // Stays hidden until setFigures() brings a highlighted set that is not empty.
    caption_->hide();
    return caption_;
}

void TrendChart::setFigures(std::vector<MonthTotals> months, const Calendar& calendar, std::set<Instant> highlighted)
{
    // The note follows the set itself, also when none of its months is in the series.
    caption_->setVisible(!highlighted.empty());
    // The table is served first: the next call moves months away, and in the other order the table
    // would be given a moved-from vector.
    table_->setMonths(months, calendar);
    plot_->setFigures(std::move(months), calendar, std::move(highlighted));
}

void TrendChart::setShowsTable(bool shown)
{
    if (shown == showsTable_)
        return;
    showsTable_ = shown;
    table_->setVisible(shown);
    updateDisclosureArrow();
}

void TrendChart::updateDisclosureArrow()
{
    disclosure_->setArrowType(showsTable_ ? Qt::DownArrow : Qt::RightArrow);
}

} // namespace orvanta::ui
