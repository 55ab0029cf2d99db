#pragma once
// The naming prompt of the search page: "Salva la ricerca" with a "Nome" field, "Salva" (the default)
// and "Annulla", window-modal over the page. It starts from the text the page kept, and either button
// hands the typed text back, so reopening shows what was typed before.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orvanta::ui {

class SearchNameDialog : public QDialog {
    Q_OBJECT
public:
    SearchNameDialog(const QString& name, QWidget* parent = nullptr);

    QString name() const;
    QLineEdit* nameField() const { return field_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* field_;
    QPushButton* save_;
    QPushButton* cancel_;
};

} // namespace orvanta::ui
