#pragma once
// While the model reads a chosen statement on its worker, a window-modal progress dialog over the
// main window, shown only when the read lasts longer than a moment; its "Annulla" drops the read.

#include <QObject>
#include <QPointer>

class QProgressDialog;
class QTimer;
class QWidget;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class StatementReadProgress : public QObject {
    Q_OBJECT
public:
    // Reads shorter than this show nothing.
    static constexpr int delayMs = 300;

    StatementReadProgress(LedgerViewModel& model, QWidget* window, QObject* parent = nullptr);
    ~StatementReadProgress() override;

    // The dialog while it is shown.
    QProgressDialog* dialog() const { return dialog_; }

private:
    void update();
    void show();
    void dismiss();

    LedgerViewModel& model_;
    QWidget* window_;
    QTimer* delay_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace orvanta::ui
