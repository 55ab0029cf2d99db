/*
 * Keeps the sheets, file panels and alert in step with the fields of one model, in both
 * directions. A change signal runs the matching show method, which reads the field afresh and
 * opens, keeps, replaces or closes its presentation. When the user ends one, its handler first
 * drops the pointer or flag held here and then writes the empty value to the model. Each sheet is
 * remembered with the id it was opened for, so a change under the same id leaves it alone. The
 * destructor cuts the model's signals before it closes anything.
 */
#include "app/ui/shell/model_presentations.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/screen_seams.h"
#include "app/ui/widgets/page_visibility.h"
#include "app/ui/widgets/window_preparation.h"

#include <QDialog>
#include <QMessageBox>
#include <QSaveFile>

namespace orvanta::ui {

ModelPresentations::ModelPresentations(LedgerViewModel& model, QWidget* window, FilePanels& panels)
    : QObject(window)
    , model_(model)
    , window_(window)
    , panels_(panels)
{
    // The slots take no argument and read the field themselves, so the same methods serve the
    // first showing below and each later change.
    connect(&model, &LedgerViewModel::draftChanged, this, &ModelPresentations::showEditor);
    connect(&model, &LedgerViewModel::importSessionChanged, this, &ModelPresentations::showImport);
    connect(&model, &LedgerViewModel::isChoosingImportFileChanged, this, &ModelPresentations::showStatementPanel);
    connect(&model, &LedgerViewModel::exportRequestChanged, this, &ModelPresentations::showSavePanel);
    connect(&model, &LedgerViewModel::errorMessageChanged, this, &ModelPresentations::showAlert);
    watchStatementReads(model, window, this);
    // A book may open with something to say (a load problem) or a pending presentation.
    showEditor();
    showImport();
    showStatementPanel();
    showSavePanel();
    showAlert();
}

ModelPresentations::~ModelPresentations()
{
    // Nothing more reaches the model: it may be about to go.
    disconnect(&model_, nullptr, this, nullptr);
    // Deleted here rather than on a later turn of the loop, which could come after the model these
    // sheets were made with has gone.
    closeDialog(editor_, true);
    closeDialog(import_, true);
    if (alert_) {
        alert_->disconnect(this);
        delete alert_;
    }
}

// Closes a sheet from the code's side, without the write to the model that a close by the user
// makes. With `now` the sheet is gone on return; otherwise it is hidden at once and deleted from
// the event loop, so it may still be running a handler of its own.
void ModelPresentations::closeDialog(QPointer<QDialog>& dialog, bool now)
{
    if (!dialog)
        return;
    // Must come first: a `finished` that still arrived would clear a field that may just have
    // taken its next value.
    dialog->disconnect(this);
    if (now) {
        delete dialog;
    } else {
        dialog->hide();
        dialog->deleteLater();
    }
    // A sheet waiting for deleteLater is still alive, so the QPointer would not yet be null by
    // itself.
    dialog = nullptr;
}

void ModelPresentations::bringSheetForward()
{
    for (QDialog* sheet : {editor_.data(), import_.data()}) {
        // The import sheet exists some turns before it is shown; until then it is passed over.
        if (sheet && sheet->isVisible()) {
            sheet->raise();
            sheet->activateWindow();
            return;
        }
    }
}

void ModelPresentations::showEditor()
{
    const std::optional<TransactionDraft>& draft = model_.draft();
    if (!draft) {
        closeDialog(editor_);
        editorDraft_.reset();
        return;
    }
    // The draft changed but kept its id: the open sheet stays, with whatever is being typed in it.
    if (editor_ && editorDraft_ == draft->id())
        return;
    closeDialog(editor_);
    editorDraft_ = draft->id();
    editor_ = makeEditorSheet(model_, window_);
    editor_->setWindowModality(Qt::WindowModal);
    // Order matters: editor_ and the id are emptied before the model is told, so a showEditor run
    // by that write finds nothing left to close. The sheet is the sender of this signal, hence
    // deleteLater instead of delete.
    connect(editor_, &QDialog::finished, this, [this] {
        QDialog* closed = editor_;
        editor_ = nullptr;
        editorDraft_.reset();
        if (closed)
            closed->deleteLater();
        model_.setDraft(std::nullopt);
    });
    QDialog* editor = editor_;
    showWindowQuietly(*editor, [editor] { editor->open(); });
}

void ModelPresentations::showImport()
{
    const std::optional<ImportSession>& session = model_.importSession();
    if (!session) {
        closeDialog(import_);
        importSession_.reset();
        return;
    }
    if (import_ && importSession_ == session->id)
        return;
    closeDialog(import_);
    importSession_ = session->id;
    import_ = makeImportSheet(model_, window_);
    import_->setWindowModality(Qt::WindowModal);
    connect(import_, &QDialog::finished, this, [this] {
        QDialog* closed = import_;
        import_ = nullptr;
        importSession_.reset();
        if (closed)
            closed->deleteLater();
        model_.setImportSession(std::nullopt);
    });
    // Made in this turn of the loop, then laid out, given its native window and shown in turns of their
    // own: making, laying out and painting a sheet this large in one turn holds the window for more than
    // a frame.
    QDialog* sheet = import_;
    // The condition only compares pointers and never follows `sheet`: it turns false once the
    // session has ended or another sheet has taken its place, even if this one is already deleted.
    showInTurns(
        *sheet, [this, sheet] { return import_ == sheet; },
        [sheet] { showWindowQuietly(*sheet, [sheet] { sheet->open(); }); });
}

void ModelPresentations::showStatementPanel()
{
    // The flag stands for a panel already on screen, so a repeated signal does not open a second
    // one.
    if (!model_.isChoosingImportFile() || choosingStatement_)
        return;
    choosingStatement_ = true;
    // The answer may come after a profile switch has destroyed this object; the guarded pointer
    // turns it into a no-op.
    QPointer<ModelPresentations> self = this;
    panels_.chooseStatement(window_, [self](std::optional<std::filesystem::path> file) {
        if (!self)
            return;
        self->choosingStatement_ = false;
        self->model_.setIsChoosingImportFile(false);
        // A file the panel could not give is ignored without a word.
        if (file)
            self->model_.beginImport(*file);
    });
}

void ModelPresentations::showSavePanel()
{
    const std::optional<ExportRequest>& request = model_.exportRequest();
    if (!request || choosingExport_)
        return;
    choosingExport_ = true;
    QPointer<ModelPresentations> self = this;
    panels_.chooseExportFile(
        window_, QString::fromStdString(request->fileName), [self](std::optional<std::filesystem::path> file) {
            if (!self)
                return;
            self->choosingExport_ = false;
            // Read again, and copied, when the panel answers: the request may have been withdrawn
            // meanwhile, and then nothing is written. The copy also outlives the clearing of the
            // field below.
            const std::optional<ExportRequest> pending = self->model_.exportRequest();
            if (file && pending)
                if (std::optional<QString> failure = writeExport(*pending, *file))
                    self->model_.setErrorMessage(failure);
            // Cleared whatever the result, so the same export can be chosen again at once.
            self->model_.setExportRequest(std::nullopt);
        });
}

std::optional<QString> ModelPresentations::writeExport(const ExportRequest& request, const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    QSaveFile out(path);
    const QByteArray bytes = QByteArray::fromStdString(request.document.bytes());
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure
    // leaves an existing file as it was. A short write counts as failure: if 4096 of 5000 bytes
    // are taken, the chain stops before commit.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return std::nullopt;
    return appText("Non riesco a salvare «%@»: %@", {displayFileName(file), textArg(out.errorString())});
}

void ModelPresentations::showAlert()
{
    const std::optional<QString>& message = model_.errorMessage();
    if (!message) {
        if (alert_) {
            alert_->disconnect(this);
            alert_->deleteLater();
            alert_ = nullptr;
        }
        return;
    }
    // One box serves successive messages: a second error while it is open only replaces the text,
    // and closing it once clears the field.
    if (!alert_) {
        alert_ = new QMessageBox(window_);
        alert_->setObjectName(QStringLiteral("errorAlert"));
        alert_->setWindowTitle(appText("Orvanta"));
        alert_->setIcon(QMessageBox::Warning);
        alert_->setTextFormat(Qt::PlainText);
        alert_->setStandardButtons(QMessageBox::Ok);
        alert_->setWindowModality(Qt::WindowModal);
        connect(alert_, &QMessageBox::finished, this, [this] {
            QMessageBox* closed = alert_;
            alert_ = nullptr;
            if (closed)
                closed->deleteLater();
            model_.setErrorMessage(std::nullopt);
        });
        alert_->open();
    }
    // The message as it stands, never read as markup.
    alert_->setText(*message);
}

} // namespace orvanta::ui
