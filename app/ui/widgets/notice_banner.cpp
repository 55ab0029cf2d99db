/*
 * Sets a badge, a wrapping message and a nested row for the caller's widgets side by side over a
 * painted card. Tint and message each live in two places, so their setters update both.
 */
#include "app/ui/widgets/notice_banner.h"

#include "app/ui/theme/card_background.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orvanta::ui {

NoticeBanner::NoticeBanner(const QString& symbol, const QColor& tint, const QString& message, QWidget* parent)
    : QWidget(parent)
    , tint_(tint)
    , badge_(new IconBadge(symbol, tint, 26, this))
    , message_(new PlainLabel(message, TextStyle::callout, this))
    , actions_(new QHBoxLayout)
{
    badge_->setObjectName(QStringLiteral("noticeBadge"));
    message_->setObjectName(QStringLiteral("noticeMessage"));
    setAccessibleName(message);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    message_->setWordWrap(true);
    message_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    actions_->setContentsMargins(0, 0, 0, 0);
    actions_->setSpacing(8);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    // The only stretch factor in the row: spare width goes to the message, which keeps the actions
    // at the far end.
    row->addWidget(message_, 1, Qt::AlignVCenter);
    // Created without a parent, the inner layout gets its owner here; widgets added to it later
    // become the banner's children.
    row->addLayout(actions_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void NoticeBanner::addAction(QWidget* action)
{
    actions_->addWidget(action, 0, Qt::AlignVCenter);
}

void NoticeBanner::setMessage(const QString& message)
{
    message_->setText(message);
    setAccessibleName(message);
}

void NoticeBanner::setTint(const QColor& tint)
{
    tint_ = tint;
    badge_->setTint(tint);
    // The card takes its colour from tint_ during painting, so a new tint needs a repaint request.
    update();
}

void NoticeBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTintedPanel(painter, QRectF(rect()), 10, tint_, 0.08, 0.25, palette().color(QPalette::Window));
}

} // namespace orvanta::ui
