#pragma once
// What the main window presents for one open book, each driven by one field of its model: the editor
// sheet (draft), the import sheet (import session), the statement panel, the export's save panel and
// the error alert. A field being set shows its presentation; closing it by any means writes the closed
// value back. A sheet whose field takes a value with another id is replaced by a fresh one.
//
// Made per model: going away closes every presentation without writing to the model, so a profile
// switch closes the old book's dialogs before that model is freed.

#include "core/uuid.h"

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <filesystem>
#include <optional>

namespace orvanta {
class LedgerViewModel;
struct ExportRequest;
} // namespace orvanta

namespace orvanta::ui {

class FilePanels;

class ModelPresentations : public QObject {
    Q_OBJECT
public:
    ModelPresentations(LedgerViewModel& model, QWidget* window, FilePanels& panels);
    ~ModelPresentations() override;

    QDialog* editorSheet() const { return editor_; }
    QDialog* importSheet() const { return import_; }
    QMessageBox* alert() const { return alert_; }

    // Brings the open sheet (the editor, else the import) to the front.
    void bringSheetForward();

    // Writes the export's document to the file; the reason when it cannot.
    static std::optional<QString> writeExport(const ExportRequest& request, const std::filesystem::path& file);

private:
    void showEditor();
    void showImport();
    void showStatementPanel();
    void showSavePanel();
    void showAlert();
    void closeDialog(QPointer<QDialog>& dialog);

    LedgerViewModel& model_;
    QPointer<QWidget> window_;
    FilePanels& panels_;
    QPointer<QDialog> editor_;
    std::optional<Uuid> editorDraft_;
    QPointer<QDialog> import_;
    std::optional<Uuid> importSession_;
    QPointer<QMessageBox> alert_;
    bool choosingStatement_ = false;
    bool choosingExport_ = false;
};

} // namespace orvanta::ui
