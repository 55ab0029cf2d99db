#include "app/ui/widgets/empty_state_view.h"

#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/symbol_view.h"

#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

void centreWrapped(QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMaximumWidth(EmptyStateView::maximumTextWidth);
}

} // namespace

EmptyStateView::EmptyStateView(const QString& symbol, const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(symbol, symbolPointSize, std::nullopt, this))
    , title_(new PlainLabel(title, TextStyle::title2, this))
    , description_(new SecondaryLabel(description, TextStyle::body, this))
{
    symbol_->setObjectName(QStringLiteral("emptyStateSymbol"));
    title_->setObjectName(QStringLiteral("emptyStateTitle"));
    description_->setObjectName(QStringLiteral("emptyStateDescription"));
    title_->setFont(withWeight(title_->font(), QFont::Bold));
    centreWrapped(title_);
    centreWrapped(description_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(description_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setAccessibleName(title);
    setAccessibleDescription(description);
}

void EmptyStateView::setSymbol(const QString& symbol)
{
    symbol_->setSymbol(symbol);
}

void EmptyStateView::setTitle(const QString& title)
{
    title_->setText(title);
    setAccessibleName(title);
}

void EmptyStateView::setDescription(const QString& description)
{
    description_->setText(description);
    setAccessibleDescription(description);
}

QPushButton* EmptyStateView::setAction(const QString& text, const QString& objectName)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (action_) {
        column->removeWidget(action_);
        delete action_;
    } else {
        // Before the closing stretch.
        column->insertSpacing(column->count() - 1, 18);
    }
    action_ = new ProminentButton(text, this);
    action_->setObjectName(objectName);
    column->insertWidget(column->count() - 1, action_, 0, Qt::AlignHCenter);
    return action_;
}

} // namespace orvanta::ui
