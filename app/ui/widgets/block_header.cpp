#include "app/ui/widgets/block_header.h"

#include "app/ui/theme/named_colors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta::ui {

QColor BlockHeader::defaultTint()
{
    return namedColor(NamedColor::blue);
}

BlockHeader::BlockHeader(const QString& title, QWidget* parent)
    : BlockHeader(title, std::nullopt, std::nullopt, defaultTint(), nullptr, parent)
{ }

BlockHeader::BlockHeader(const QString& title, const std::optional<QString>& subtitle,
    const std::optional<QString>& symbol, const QColor& tint, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this))
    , badge_(new IconBadge(symbol.value_or(QString()), tint, 26, this))
    , title_(new PlainLabel(title, TextStyle::headline, this))
    , subtitle_(new SecondaryLabel(subtitle.value_or(QString()), TextStyle::subheadline, this))
{
    badge_->setObjectName(QStringLiteral("blockBadge"));
    title_->setObjectName(QStringLiteral("blockTitle"));
    subtitle_->setObjectName(QStringLiteral("blockSubtitle"));
    // A long title (a goal's or a loan's name) wraps instead of pushing the trailing content away.
    title_->setWordWrap(true);
    subtitle_->setWordWrap(true);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row_->addWidget(badge_, 0, Qt::AlignVCenter);
    // The texts take the row's spare width, so a title wraps only where it does not fit on one line; the
    // trailing content stays at the end.
    row_->addLayout(texts, 1);
    // At least 12 points, with the row's spacing on both sides, before the trailing content (Qt gives
    // spacer items no spacing of their own).
    row_->addSpacing(10 + 12);
    badge_->setVisible(symbol.has_value());
    subtitle_->setVisible(subtitle.has_value());
    setAccessibleName(title);
    setAccessibleDescription(subtitle.value_or(QString()));
    setTrailing(trailing);
}

void BlockHeader::setTitle(const QString& title)
{
    title_->setText(title);
    setAccessibleName(title);
}

void BlockHeader::setSubtitle(const std::optional<QString>& subtitle)
{
    subtitle_->setText(subtitle.value_or(QString()));
    subtitle_->setVisible(subtitle.has_value());
    setAccessibleDescription(subtitle.value_or(QString()));
}

void BlockHeader::setSymbol(const std::optional<QString>& symbol)
{
    badge_->setSymbol(symbol.value_or(QString()));
    badge_->setVisible(symbol.has_value());
}

void BlockHeader::setTint(const QColor& tint)
{
    badge_->setTint(tint);
}

void BlockHeader::setTrailing(QWidget* trailing)
{
    if (trailing_) {
        row_->removeWidget(trailing_);
        delete trailing_;
    }
    trailing_ = trailing;
    if (trailing_)
        row_->addWidget(trailing_, 0, Qt::AlignVCenter);
}

} // namespace orvanta::ui
