#include "app/ui/movements/alerts_banner.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/movements/alert_row.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/block_header.h"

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
}

void AlertsBanner::setAlerts(const std::vector<SmartAlert>& alerts)
{
    header_->setTint(namedColor(NamedColor::red));
    if (filled_ && alerts == shown_)
        return;
    filled_ = true;
    shown_ = alerts;
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(2, alerts.size()); ++i)
        rows_->addWidget(new AlertRow(model_, alerts[i]));

    showAll_ = nullptr;
    if (alerts.size() >= 3) {
        showAll_ = new QPushButton(appText("Vedi tutti (%lld)", {countArg(static_cast<long long>(alerts.size()))}));
        showAll_->setObjectName(QStringLiteral("showAllAlertsButton"));
        showAll_->setAccessibleName(showAll_->text());
        showAll_->setFlat(true);
        showAll_->setAutoDefault(false);
        showAll_->setCursor(Qt::PointingHandCursor);
        QPalette link = showAll_->palette();
        link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
        showAll_->setPalette(link);
        connect(showAll_, &QPushButton::clicked, this,
            [this] { model_.setSidebarSelection(SidebarItem(SidebarItem::Page::alerts)); });
    }
    header_->setTrailing(showAll_);
}

std::vector<AlertRow*> AlertsBanner::rows() const
{
    std::vector<AlertRow*> rows;
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* row = qobject_cast<AlertRow*>(rows_->itemAt(i)->widget()))
            rows.push_back(row);
    return rows;
}

void AlertsBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTintedPanel(
        painter, QRectF(rect()), 10, namedColor(NamedColor::red), 0.06, 0.22, palette().color(QPalette::Window));
}

} // namespace orvanta::ui
