// Shots of the charts page: each category style, wide and narrow, a highlighted month with its tooltip,
// a highlighted slice, the table unfolded, and the trend with months out of work shaded.

#include "app/model/ledger_view_model.h"
#include "app/tools/fitted_page_host.h"
#include "app/tools/shot_registry.h"
#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/charts_view.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"

#include <QVBoxLayout>
#include <functional>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// Builds a ChartsView on the context's model inside a host of the given width. The steps depend on
// their order: the style is stored, the page is built, the setup puts it in the wanted state, and
// only then is the content fitted.
class PageHost : public tools::FittedPageHost {
public:
    PageHost(ShotContext& context, int width, ui::CategoryChartStyle style,
        const std::function<void(ui::ChartsView&, LedgerViewModel&)>& setup)
        : FittedPageHost(width)
    {
        // ChartsView takes no style argument, so the style travels through the model's defaults
        // and is written before the view is built. It stays there afterwards, which is why each
        // page shot stores its own.
        ui::storeCategoryChartStyle(context.model.defaults(), style);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new ui::ChartsView(context.model);
        page_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(page_);
        // An empty std::function tests false; calling it would throw std::bad_function_call.
        if (setup)
            setup(*page_, context.model);
        // Last, because a setup can change the page's height, as unfolding the table does.
        fitContent();
    }

protected:
    // page_ has no value until the constructor's body sets it, so the base must not ask for the
    // page earlier.
    QWidget* page() const override { return page_; }

private:
    ui::ChartsView* page_;
};

tools::Shot page(const char* name, int width, ui::CategoryChartStyle style,
    std::function<void(ui::ChartsView&, LedgerViewModel&)> setup = {}, unsigned variants = 0)
{
    // Width, style and setup are captured by copy: the function runs long after page() has
    // returned, and again for each theme.
    return {QLatin1String(name), width,
        [width, style, setup](ShotContext& c) { return new PageHost(c, width, style, setup); }, false, variants};
}

void hoverMonth(ui::ChartsView& view, LedgerViewModel& model)
{
    // The tenth entry; the index is unchecked, so the model's book must give at least ten months.
    view.trend()->plot()->setHoveredMonth(model.trend()[9].month);
}

void hoverFirstMonth(ui::ChartsView& view, LedgerViewModel& model)
{
    view.trend()->plot()->setHoveredMonth(model.trend()[0].month);
}

void hoverSlice(ui::ChartsView& view, LedgerViewModel&)
{
    const auto& slices = view.breakdown()->donut()->slices();
    // The second slice is highlighted; with one slice or none the donut stays as it is.
    if (slices.size() > 1)
        view.breakdown()->donut()->setHoveredID(slices[1].id());
}

void unfoldTable(ui::ChartsView& view, LedgerViewModel&)
{
    view.trend()->setShowsTable(true);
}

const tools::ShotArea charts(QStringLiteral("charts"),
    {
        page("page", 1000, ui::CategoryChartStyle::both, {}, tools::pageVariants),
        page("page_narrow", 600, ui::CategoryChartStyle::both),
        page("bars", 900, ui::CategoryChartStyle::bars),
        page("pie", 900, ui::CategoryChartStyle::pie),
        page("hover_month", 1000, ui::CategoryChartStyle::both, hoverMonth),
        page("hover_first_month_narrow", 600, ui::CategoryChartStyle::bars, hoverFirstMonth),
        page("hover_slice", 1000, ui::CategoryChartStyle::both, hoverSlice),
        page("hover_slice_pie", 800, ui::CategoryChartStyle::pie, hoverSlice),
        page("table", 1000, ui::CategoryChartStyle::bars, unfoldTable),
        {QStringLiteral("trend_unemployment"), 700,
            [](ShotContext& c) {
                auto* trend = new ui::TrendChart;
                const std::vector<MonthTotals>& months = c.model.trend();
                // The fourth and fifth months are the ones out of work, so the trend needs at
                // least five entries.
                trend->setFigures(months, c.model.calendar(), {months[3].month, months[4].month});
                // The highlighted month is the second of the two shaded ones, which puts the
                // tooltip and the shading in one picture.
                trend->plot()->setHoveredMonth(months[4].month);
                return trend;
            }},
    });

} // namespace
