#include "app/ui/movements/alerts_banner.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/movements/alert_row.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/window_preparation.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

AlertsBanner::AlertsBanner(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , header_(new BlockHeader(
          appText("Avvisi"), std::nullopt, QStringLiteral("bell.badge.fill"), namedColor(NamedColor::red)))
    , rows_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("alertsBanner"));
    setAccessibleName(appText("Avvisi"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    column->addWidget(header_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    column->addLayout(rows_);
    // "Ignora" takes its row away: the keyboard goes to the same button of the row now in its place, else
    // of the row now last. The card goes with its last alert, which the page sees to.
    alertList_ = new RowList(
        *this,
        [this] {
            const std::vector<AlertRow*> shown = rows();
            return std::vector<QWidget*>(shown.begin(), shown.end());
        },
        nullptr, QStringLiteral("movementAlerts"));
}

void AlertsBanner::setAlerts(const std::vector<SmartAlert>& alerts)
{
    header_->setTint(namedColor(NamedColor::red));
    if (filled_ && alerts == shown_)
        return;
    filled_ = true;
    shown_ = alerts;
    // The rows from the top that still show their alert stay, with the focus a reader or the keyboard
    // left in them. The rest are made anew, after them, so the tab order stays the order on screen.
    const int wanted = static_cast<int>(std::min<std::size_t>(2, alerts.size()));
    alertList_->change([&] {
        int kept = 0;
        while (kept < wanted && kept < rows_->count()) {
            const auto* row = qobject_cast<AlertRow*>(rows_->itemAt(kept)->widget());
            if (!row || !(row->alert() == alerts[static_cast<std::size_t>(kept)]))
                break;
            ++kept;
        }
        while (QLayoutItem* item = rows_->takeAt(kept)) {
            delete item->widget();
            delete item;
        }
        for (int i = kept; i < wanted; ++i) {
            auto* row = new AlertRow(model_, alerts[static_cast<std::size_t>(i)]);
            rows_->addWidget(row);
            // Shown now, not a turn later, so that the focus can come back to it.
            showWithPage(*row);
        }
    });

    if (alerts.size() < 3) {
        showAll_ = nullptr;
        header_->setTrailing(nullptr);
        return;
    }
    if (!showAll_) {
        showAll_ = new QPushButton;
        showAll_->setObjectName(QStringLiteral("showAllAlertsButton"));
        showAll_->setFlat(true);
        showAll_->setAutoDefault(false);
        showAll_->setCursor(Qt::PointingHandCursor);
        QPalette link = showAll_->palette();
        link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
        showAll_->setPalette(link);
        connect(showAll_, &QPushButton::clicked, this,
            [this] { model_.setSidebarSelection(SidebarItem(SidebarItem::Page::alerts)); });
        header_->setTrailing(showAll_);
    }
    showAll_->setText(appText("Vedi tutti (%lld)", {countArg(static_cast<long long>(alerts.size()))}));
    showAll_->setAccessibleName(showAll_->text());
}

std::vector<AlertRow*> AlertsBanner::rows() const
{
    std::vector<AlertRow*> rows;
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* row = qobject_cast<AlertRow*>(rows_->itemAt(i)->widget()))
            rows.push_back(row);
    return rows;
}

std::vector<QWidget*> AlertsBanner::controls() const
{
    std::vector<QWidget*> controls {showAll_};
    for (const AlertRow* row : rows())
        controls.insert(controls.end(), {row->showButton(), row->dismissButton()});
    return controls;
}

void AlertsBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTintedPanel(
        painter, QRectF(rect()), 10, namedColor(NamedColor::red), 0.06, 0.22, palette().color(QPalette::Window));
}

} // namespace orvanta::ui
