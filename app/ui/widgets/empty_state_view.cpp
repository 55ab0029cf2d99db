#include "app/ui/widgets/empty_state_view.h"

#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/symbol_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

void centreWrapped(QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
}

// The title and the explanation in a column as wide as the view allows, up to the text measure. Labels
// that wrap need the full width of their layout cell to be given the height of their lines.
QLayout* textColumn(QWidget* owner, QLabel* title, QLabel* description)
{
    auto* texts = new QWidget(owner);
    texts->setMaximumWidth(EmptyStateView::maximumTextWidth);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(title);
    column->addWidget(description);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The column takes the room first; what is left past its measure goes to both sides alike.
    row->addStretch(1);
    row->addWidget(texts, 1000);
    row->addStretch(1);
    return row;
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
    column->addLayout(textColumn(this, title_, description_));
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
