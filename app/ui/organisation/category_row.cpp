/*
 * Shows one category with its movement count and, at the trailing end, either the edit and delete
 * buttons or the built-in badge. The choice is made once, in the constructor, so setCategory must
 * be given a category of the same sort. The buttons only emit signals carrying the row's category;
 * the receiver does the work. Both setters rebuild the accessible name after changing their part.
 */
#include "app/ui/organisation/category_row.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/organisation/name_label.h"
#include "app/ui/organisation/row_button.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int badgeWidth = 72;
constexpr int buttonSpacing = 4;

// Wide enough for the two buttons of a custom category's row.
int trailingWidth()
{
    // Measured on two real buttons that are never shown, since the width depends on the texts,
    // icons and style. The static keeps the first result for all rows, and the first call needs a
    // running QApplication because it creates widgets.
    static const int width = [] {
        QPushButton edit(icons::symbolIcon(QStringLiteral("pencil")), appText("Modifica"));
        QPushButton remove(icons::symbolIcon(QStringLiteral("trash")), appText("Elimina"));
        edit.setFlat(true);
        remove.setFlat(true);
        // With buttons of 90 and 80 the width is 90 + 4 + 80 = 174; the badge's 72 counts only if
        // the pair is narrower.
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
        edit_ = new RowButton(appText("Modifica"), "pencil", "editButton");
        delete_ = new RowButton(appText("Elimina"), "trash", "deleteButton");
        // Reads category_ at the moment of the click, so after setCategory the request carries the
        // new name and symbol.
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
    // Runs last because it also names the buttons, which exist only from here on.
    setCategory(category);
}

void CategoryRow::setCategory(const TransactionCategory& category)
{
    category_ = category;
    label_->setCategory(category);
    tipElidedCategoryName(label_);
    const QString name = QString::fromStdString(category.name);
    // The two buttons are created together, so testing one covers both.
    if (edit_) {
        edit_->setItemName(name);
        delete_->setItemName(name);
    }
    nameForReaders();
}

void CategoryRow::setCount(std::size_t count)
{
    count_->setText(appTextN("%lld movimento", "%lld movimenti", static_cast<long long>(count)));
    nameForReaders();
}

// What the row shows, in its order: "Palestra, 2 movimenti", "Casa, 5 movimenti, Predefinita".
void CategoryRow::nameForReaders()
{
    QStringList parts {QString::fromStdString(category_.name)};
    // The count is still empty when the constructor first gets here. Skipping it gives "Palestra"
    // rather than a name with a dangling comma.
    if (!count_->text().isEmpty())
        parts << count_->text();
    if (badge_)
        parts << badge_->text();
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

} // namespace orvanta::ui
