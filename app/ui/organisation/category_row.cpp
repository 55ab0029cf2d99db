#include "app/ui/organisation/category_row.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int badgeWidth = 72;
constexpr int buttonSpacing = 4;

QPushButton* rowButton(const QString& text, const char* symbol, const char* name)
{
    auto* button = new QPushButton(icons::symbolIcon(QString::fromLatin1(symbol)), text);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    setPlainToolTip(button, text);
    return button;
}

// Wide enough for the two buttons of a custom category's row.
int trailingWidth()
{
    static const int width = [] {
        QPushButton edit(icons::symbolIcon(QStringLiteral("pencil")), appText("Modifica"));
        QPushButton remove(icons::symbolIcon(QStringLiteral("trash")), appText("Elimina"));
        edit.setFlat(true);
        remove.setFlat(true);
        return std::max(badgeWidth, edit.sizeHint().width() + buttonSpacing + remove.sizeHint().width());
    }();
    return width;
}

} // namespace

CategoryRow::CategoryRow(const TransactionCategory& category, QWidget* parent)
    : QWidget(parent)
    , category_(category)
    , label_(new CategoryLabel(category))
    , count_(new SecondaryLabel({}, TextStyle::callout))
{
    setObjectName(QStringLiteral("categoryRow"));
    count_->setObjectName(QStringLiteral("movementCount"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addWidget(label_);
    row->addStretch(1);
    row->addWidget(count_);
    // The trailing end is as wide in every row, so the counts line up in one column.
    auto* trailing = new QWidget;
    auto* end = new QHBoxLayout(trailing);
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(buttonSpacing);
    end->addStretch(1);
    if (category.isCustom()) {
        edit_ = rowButton(appText("Modifica"), "pencil", "editButton");
        delete_ = rowButton(appText("Elimina"), "trash", "deleteButton");
        connect(edit_, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(category_); });
        connect(delete_, &QPushButton::clicked, this, [this] { Q_EMIT deleteRequested(category_); });
        end->addWidget(edit_);
        end->addWidget(delete_);
    } else {
        badge_ = new SecondaryLabel(appText("Predefinita"), TextStyle::caption);
        badge_->setObjectName(QStringLiteral("builtInBadge"));
        badge_->setFixedWidth(badgeWidth);
        badge_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        end->addWidget(badge_);
    }
    trailing->setFixedWidth(trailingWidth());
    row->addWidget(trailing);
    setCategory(category);
}

void CategoryRow::setCategory(const TransactionCategory& category)
{
    category_ = category;
    label_->setCategory(category);
    const QString name = QString::fromStdString(category.name);
    setAccessibleName(name);
    if (edit_) {
        edit_->setAccessibleDescription(name);
        delete_->setAccessibleDescription(name);
    }
}

void CategoryRow::setCount(std::size_t count)
{
    count_->setText(appTextN("%lld movimento", "%lld movimenti", static_cast<long long>(count)));
}

} // namespace orvanta::ui
