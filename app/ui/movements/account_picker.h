#pragma once
// The "Conto" picker of every form that chooses an account: the book's accounts in their order, each
// with its symbol and name, standing for its id. An id that names no account leaves no item chosen;
// the picker never corrects it. It follows the book's accounts as they change. A choice made in any way
// (the mouse, the keyboard, a screen reader setting the current item) is the user's.

#include "app/ui/widgets/eliding_combo_box.h"

#include <QString>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AccountPicker : public ElidingComboBox {
    Q_OBJECT
public:
    explicit AccountPicker(LedgerViewModel& model, QWidget* parent = nullptr);

    // The chosen account's id; the id it was given when that names no account.
    const QString& selection() const { return selection_; }
    void setSelection(const QString& accountID);

Q_SIGNALS:
    // The user chose an account.
    void selectionChanged(const QString& accountID);

private:
    void fill();
    void showSelection();

    LedgerViewModel& model_;
    QString selection_;
};

} // namespace orvanta::ui
