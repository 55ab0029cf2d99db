#pragma once
// One row of the categories page: the category's badge and name, how many movements it holds, and for
// the user's own categories the buttons to edit and delete it ("editButton", "deleteButton"); the
// built-in ones carry the "Predefinita" badge instead. Screen readers hear the row as what it shows
// ("Palestra, 2 movimenti") and its buttons with the category they act on ("Elimina «Palestra»").

#include "app/ui/organisation/row_button.h"
#include "core/transaction_category.h"

#include <QWidget>
#include <cstddef>

class QLabel;

namespace orvanta::ui {

class CategoryLabel;

class CategoryRow : public QWidget {
    Q_OBJECT
public:
    explicit CategoryRow(const TransactionCategory& category, QWidget* parent = nullptr);

    const TransactionCategory& category() const { return category_; }
    void setCategory(const TransactionCategory& category);
    void setCount(std::size_t count);

    QLabel* countLabel() const { return count_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QLabel* builtInBadge() const { return badge_; }

Q_SIGNALS:
    void editRequested(const TransactionCategory& category);
    void deleteRequested(const TransactionCategory& category);

private:
    void nameForReaders();

    TransactionCategory category_;
    CategoryLabel* label_;
    QLabel* count_;
    RowButton* edit_ = nullptr;
    RowButton* delete_ = nullptr;
    QLabel* badge_ = nullptr;
};

} // namespace orvanta::ui
