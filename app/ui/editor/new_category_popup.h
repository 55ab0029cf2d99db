#pragma once
// The popup by the category grid's "+" button that makes a custom category of the draft's kind: a title,
// the "Nome" field (Return creates), the book's refusal under it, a note and "Crea". Opening always
// starts with an empty name and no message; the editor does the creating and closes it.

#include "core/transaction.h"

#include <QFrame>
#include <QString>

class QLineEdit;
class QPushButton;

namespace orvanta::ui {

class PlainLabel;
class SecondaryLabel;

class NewCategoryPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int popupWidth = 300;
    static constexpr int padding = 16;
    static constexpr int nameWidth = 220;

    explicit NewCategoryPopup(QWidget* parent);

    // Empties name and message, titles the popup for the kind and shows it by the anchor's trailing edge.
    void open(TransactionKind kind, QWidget* anchor);
    QString name() const;
    void showError(const QString& message);
    QString error() const;
    QString title() const;

Q_SIGNALS:
    // "Crea" or Return in the name field.
    void createRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlainLabel* title_;
    QLineEdit* name_;
    SecondaryLabel* error_;
    QPushButton* create_;
};

} // namespace orvanta::ui
