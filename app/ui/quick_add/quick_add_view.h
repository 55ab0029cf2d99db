#pragma once
// The tray panel's form: adds an expense or an income dated today to the open book, shows the balance
// of the month the main window shows, and brings the main window forward. It follows the book it is
// given (the tray hands it the controller's current one) and that book's categories.
//
// Return anywhere in the form submits once per press: the form handles the key itself (text fields
// and buttons pass it on), ignores the keyboard's auto-repeat, and clears the amount before the next
// key event is read, so a second press finds it empty and adds nothing.

#include "core/transaction.h"

#include <QMetaObject>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
} // namespace orvanta

namespace orvanta::ui {

class ElidedLabel;
class PlainLabel;
class SecondaryLabel;
class SegmentedControl;
class SymbolView;

class QuickAddView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 300;

    // `openNewMainWindow` runs when no main window is visible or minimised (the shell opens one).
    QuickAddView(LedgerViewModel& model, std::function<void()> openNewMainWindow, QWidget* parent = nullptr);
    // Another book was opened.
    void setModel(LedgerViewModel& model);

    TransactionKind kind() const { return kind_; }
    void setKind(TransactionKind kind);
    // The chosen category's id; empty when the kind has no category.
    QString categoryID() const;
    // The first category of the kind.
    void resetCategory();
    // Hands the form to the model; the outcome becomes the message.
    void submit();
    // Brings the first main window forward, restoring it when minimised, else asks for a new one.
    void openMainWindow();

    struct Message {
        QString text;
        bool isError = false;
    };
    const std::optional<Message>& message() const { return message_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildHeader();
    void buildFields();
    void buildButtons();
    void rebind();
    void fillCategories();
    void updateBalance();
    void updateProfileLine();
    void showMessage();

    LedgerViewModel* model_;
    std::function<void()> openNewMainWindow_;
    QMetaObject::Connection ledgerWatch_;
    QMetaObject::Connection monthWatch_;
    QMetaObject::Connection accountWatch_;
    TransactionKind kind_ = TransactionKind::expense;
    std::optional<Message> message_;

    SymbolView* profileSymbol_ = nullptr;
    ElidedLabel* profileName_ = nullptr;
    SecondaryLabel* balance_ = nullptr;
    SegmentedControl* kindControl_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QComboBox* category_ = nullptr;
    QLineEdit* note_ = nullptr;
    QWidget* messageRow_ = nullptr;
    SymbolView* messageSymbol_ = nullptr;
    PlainLabel* messageText_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
};

} // namespace orvanta::ui
