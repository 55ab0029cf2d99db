// The editor's attachments: the file panel, files dropped anywhere on the sheet, removing a row and the
// preview of a stored copy.

#include "app/model/app_texts.h"
#include "app/ui/editor/attachment_preview_dialog.h"
#include "app/ui/editor/attachments_section.h"
#include "app/ui/editor/transaction_editor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>

namespace orvanta::ui {

namespace {

// One local file among the dragged URLs is enough: a drag holding a web link and a file is
// accepted, and dropFiles skips the link later.
bool hasLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Qt's own chooser: several existing files of any kind, window-modal over the sheet.
void qtFilePanel(QWidget* parent, std::function<void(TransactionEditor::PanelResult)> done)
{
    auto* dialog = new QFileDialog(parent, appText("Aggiungi allegato…"));
    dialog->setObjectName(QStringLiteral("attachmentPanel"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Cancelling selects nothing, so done is not called then. The dialog is also the connection's
    // context, so the callback goes away with it.
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [done](const QStringList& chosen) {
        TransactionEditor::PanelResult result;
        for (const QString& file : chosen)
            result.files.emplace_back(file.toStdString());
        done(std::move(result));
    });
    // open() returns at once; the choice arrives later through done.
    dialog->open();
}

} // namespace

void TransactionEditor::openFilePanel()
{
    if (!model_.attachmentStore())
        return;
    // The panel may answer after the sheet is gone, so the callback holds a guarded pointer and
    // drops the result when the editor no longer exists.
    QPointer<TransactionEditor> self = this;
    const FilePanel panel = filePanel_ ? filePanel_ : FilePanel(qtFilePanel);
    panel(this, [self](PanelResult result) {
        if (self)
            self->importFiles(result);
    });
}

// A panel error leaves the draft alone, so refresh is called by hand to show the message.
// Otherwise the import's message replaces the earlier one, even when it is empty, and the imported
// attachments go after those already in the draft.
void TransactionEditor::importFiles(const PanelResult& result)
{
    if (result.error) {
        attachmentError_ = result.error;
        refresh();
        return;
    }
    LedgerViewModel::AttachmentImport imported = model_.importAttachments(result.files);
    attachmentError_ = imported.message;
    change([&](TransactionDraft& d) {
        d.attachments.insert(d.attachments.end(), imported.attachments.begin(), imported.attachments.end());
    });
}

// True means there is a store to import into, not that a file came in: what the import has to say
// goes into attachmentError_. dropEvent accepts or ignores the drop by this answer.
bool TransactionEditor::dropFiles(const QList<QUrl>& urls)
{
    if (!model_.attachmentStore())
        return false;
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    LedgerViewModel::AttachmentImport imported = model_.importAttachments(files);
    attachmentError_ = imported.message;
    change([&](TransactionDraft& d) {
        d.attachments.insert(d.attachments.end(), imported.attachments.begin(), imported.attachments.end());
    });
    return true;
}

// Takes the attachment out of the draft's list by id; an id that is not there leaves the list as
// it was.
void TransactionEditor::removeAttachment(const Uuid& id)
{
    change([&](TransactionDraft& d) {
        std::erase_if(d.attachments, [&](const Attachment& attachment) { return attachment.id == id; });
    });
}

void TransactionEditor::previewAttachment(const Uuid& id)
{
    const auto found = std::find_if(draft_.attachments.begin(), draft_.attachments.end(),
        [&](const Attachment& attachment) { return attachment.id == id; });
    const std::optional<AttachmentStore>& store = model_.attachmentStore();
    if (found == draft_.attachments.end() || !store)
        return;
    // Only a plain stored name inside the attachments folder is opened; anything else opens nothing.
    const std::optional<std::filesystem::path> file = store->url(*found);
    if (!file)
        return;
    // The earlier preview is closed before its pointer is replaced, so two previews do not stand
    // over the sheet.
    if (preview_)
        preview_->close();
    preview_ = new AttachmentPreviewDialog(*found, *file, this);
    preview_->open();
}

void TransactionEditor::setDropTargeted(bool targeted)
{
    isDropTargeted_ = targeted;
    attachments_->setDropTargeted(targeted);
}

void TransactionEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (!model_.attachmentStore() || !hasLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

// Follows the verdict dragEnterEvent left in isDropTargeted_, so the URLs are not read again at
// each move.
void TransactionEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (isDropTargeted_)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TransactionEditor::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTargeted(false);
    SheetScaffold::dragLeaveEvent(event);
}

void TransactionEditor::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is cleared here, also for a drop that
    // is then ignored.
    setDropTargeted(false);
    if (!event->mimeData() || !dropFiles(event->mimeData()->urls())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

} // namespace orvanta::ui
