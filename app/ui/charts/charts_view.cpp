/*
 * Lays out the charts page and feeds it from the model. Changes of ledger, month or account, the
 * minute timer and palette changes go through scheduleRefresh(), which leaves them to the catch-up
 * helper or queues one refreshNow(); that hands the tiles, the category card and the trend their
 * figures together. The chart style takes its own path: the picker writes the setting, and the
 * store's change signal for that key leads to readStyle(), which updates picker and breakdown.
 */
#include "app/ui/charts/charts_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/chart_card.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/segmented_control.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// The page's scrolled content: the theme's window colour behind it when the theme has colours of its own.
class ChartsContent : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemePalette& palette = themePalette();
        if (palette.isCustom)
            QPainter(this).fillRect(rect(), palette.windowBackground.color());
    }
};

} // namespace

ChartsView::ChartsView(LedgerViewModel& model, QWidget* parent)
    : QScrollArea(parent)
    , model_(model)
    , minute_(new QTimer(this))
    , catchUp_([this](bool changed) {
        // Without a reported change the figures already shown still stand, so nothing is read
        // again.
        if (changed)
            refreshNow();
    })
{
    setObjectName(QStringLiteral("chartsPage"));
    setAccessibleName(appText("Grafici"));
    setFrameShape(QFrame::NoFrame);
    // A page, not a control: Tab goes straight to the charts and their controls.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // makeContent() sets the picker, cards and charts that readStyle() and refreshNow() use
    // without a null check, so it must run before both.
    setWidget(makeContent());

    readStyle();
    connect(&model_.defaults(), &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(categoryChartStyleKey))
            readStyle();
    });
    // Two of these signals in one turn still cost one refresh, because they share a slot that
    // merges them.
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::selectedMonthChanged,
             &LedgerViewModel::selectedAccountIDChanged})
        connect(&model_, signal, this, &ChartsView::scheduleRefresh);
    // The forecast tile follows the clock's minute.
    minute_->setInterval(60 * 1000);
    connect(minute_, &QTimer::timeout, this, &ChartsView::scheduleRefresh);
    minute_->start();
    // Called directly, not queued, so a new page has its figures before the constructor returns.
    refreshNow();
}

QWidget* ChartsView::makeContent()
{
    auto* content = new ChartsContent;
    content->setObjectName(QStringLiteral("chartsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    summary_ = new SummaryTiles;
    column->addWidget(summary_);

    std::vector<SegmentedControl::Segment> segments;
    // Segments follow the order of allCategoryChartStyles(), so a segment's index is also its
    // style's index; the handler below and readStyle() both rely on that.
    for (const CategoryChartStyle style : allCategoryChartStyles())
        segments.push_back({rawValue(style), label(style)});
    picker_ = new SegmentedControl(segments);
    picker_->setObjectName(QStringLiteral("categoryStylePicker"));
    picker_->setAccessibleName(appText("Vista"));
    picker_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(picker_, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(allCategoryChartStyles().size()))
            storeCategoryChartStyle(model_.defaults(), allCategoryChartStyles()[static_cast<std::size_t>(index)]);
    });
    breakdown_ = new CategoryBreakdown;
    categoryCard_ = new ChartCard(appText("Uscite per categoria"), model_.monthTitle(),
        QStringLiteral("chart.pie.fill"), namedColor(NamedColor::purple), picker_, breakdown_);
    categoryCard_->setObjectName(QStringLiteral("categoryCard"));
    column->addWidget(categoryCard_);

    trend_ = new TrendChart;
    trendCard_ = new ChartCard(appText("Entrate e uscite"), appText("Ultimi 12 mesi"), QStringLiteral("chart.bar.fill"),
        namedColor(NamedColor::blue), nullptr, trend_);
    trendCard_->setObjectName(QStringLiteral("trendCard"));
    column->addWidget(trendCard_);
    column->addStretch(1);
    return content;
}

void ChartsView::readStyle()
{
    style_ = storedCategoryChartStyle(model_.defaults());
    const auto& all = allCategoryChartStyles();
    const auto index = static_cast<int>(std::find(all.begin(), all.end(), style_) - all.begin());
    if (picker_->currentIndex() != index) {
        // Without the blocker, moving the picker would emit currentIndexChanged and write back the
        // setting that was just read.
        const QSignalBlocker quiet(picker_);
        picker_->setCurrentIndex(index);
    }
    breakdown_->setStyle(style_);
}

void ChartsView::scheduleRefresh()
{
    // When the helper takes the change, nothing is queued and pending_ stays as it was.
    if (catchUp_.noteIfAway())
        return;
    if (pending_)
        return;
    // Holds until refreshNow() runs, so five signals before the next turn of the event loop queue
    // one call.
    pending_ = true;
    // The call is bound to this object, so Qt drops it if the page is destroyed first.
    QMetaObject::invokeMethod(this, &ChartsView::refreshNow, Qt::QueuedConnection);
}

void ChartsView::refreshNow()
{
    // Cleared before the figures are read, so a change arriving meanwhile can queue another pass.
    // A direct call does not withdraw one already queued, which then simply runs again.
    pending_ = false;
    summary_->setFigures(
        model_.monthTotals(), model_.forecast(), model_.previousMonthTotals(), model_.previousMonthTitle());
    categoryCard_->setSubtitle(model_.monthTitle());
    // The total comes from monthTotals(), as the summary tiles' figures do, not from adding up the
    // categories.
    breakdown_->setFigures(model_.monthExpensesByCategory(), model_.monthTotals().expenses);
    trend_->setFigures(model_.trend(), model_.calendar(), model_.unemploymentMonths());
}

void ChartsView::startAfresh()
{
    trend_->setShowsTable(false);
    trend_->plot()->setHoveredMonth(std::nullopt);
    breakdown_->donut()->setHoveredID(std::nullopt);
    verticalScrollBar()->setValue(0);
}

void ChartsView::refreshTheme()
{
    // The cards were handed finished colours when built, so a theme change has to look them up and
    // pass them on again.
    categoryCard_->setTint(namedColor(NamedColor::purple));
    trendCard_->setTint(namedColor(NamedColor::blue));
    viewport()->update();
}

void ChartsView::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        // Tints change at once and the figures through the queue: should both palette events
        // arrive in one turn, the tints are set twice but one refresh is queued.
        refreshTheme();
        scheduleRefresh();
    }
}

void ChartsView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    catchUp_.pageShown(*event);
}

void ChartsView::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    catchUp_.pageHidden(*event);
}

} // namespace orvanta::ui
