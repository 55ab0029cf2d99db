/*
 * Shows a progress dialog with a cancel button for a statement read that outlasts a short delay:
 * the model's signal drives update(), which starts or stops a timer, and the dialog goes when the
 * read ends, is cancelled or this object is destroyed.
 */
#include "app/ui/import/statement_read_progress.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"

#include <QProgressDialog>
#include <QTimer>

namespace orvanta::ui {

StatementReadProgress::StatementReadProgress(LedgerViewModel& model, QWidget* window, QObject* parent)
    : QObject(parent)
    , model_(model)
    , window_(window)
    , delay_(new QTimer(this))
{
    delay_->setSingleShot(true);
    delay_->setInterval(delayMs);
    connect(delay_, &QTimer::timeout, this, &StatementReadProgress::show);
    connect(&model_, &LedgerViewModel::isReadingStatementChanged, this, &StatementReadProgress::update);
    // A read may already be running, and its start would not be signalled again.
    update();
}

StatementReadProgress::~StatementReadProgress()
{
    dismiss();
}

void StatementReadProgress::update()
{
    if (model_.isReadingStatement()) {
        if (!dialog_)
            delay_->start();
        return;
    }
    delay_->stop();
    dismiss();
}

void StatementReadProgress::show()
{
    if (!model_.isReadingStatement() || dialog_)
        return;
    // A range of 0 to 0 shows a busy bar without a percentage.
    auto* dialog = new QProgressDialog(appText("Lettura dell'estratto conto…"), appText("Annulla"), 0, 0, window_);
    dialog->setObjectName(QStringLiteral("statementReadProgress"));
    dialog->setWindowTitle(appText("Importa estratto conto CSV…"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this, [this] {
        // First, so dialog_ is already null if cancelling makes the model signal the end of the
        // read.
        dismiss();
        model_.cancelStatementRead();
    });
    dialog_ = dialog;
    dialog->show();
}

void StatementReadProgress::dismiss()
{
    if (!dialog_)
        return;
    // Closing would report a cancel.
    dialog_->disconnect(this);
    // Deferred, as this can run inside the dialog's own canceled signal.
    dialog_->deleteLater();
    dialog_ = nullptr;
}

} // namespace orvanta::ui
