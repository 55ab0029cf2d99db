#pragma once
// The import sheet: the user maps the statement's columns, picks the account and the fallback
// categories, checks a preview and imports. Closing it in any way clears the model's import session
// (the shell does that when the dialog finishes).
//
// Every change of the options, the account or the book converts the records again on a worker over a
// copy of the book; the newest conversion wins. Until its answer is shown the preview says it is being
// prepared and "Importa" is disabled, so the button always imports exactly the preview on screen. A
// preview of more than LedgerViewModel::backgroundMergeThreshold movements is merged on a worker too,
// with a progress dialog whose "Annulla" leaves the book untouched.

#include "app/model/import_preview.h"
#include "core/csv_reader.h"
#include "core/statement_import.h"
#include "core/statement_merge.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
#include <QMessageBox>
#include <QProgressDialog>
class QPushButton;
class QStringListModel;
class QToolButton;

namespace orvanta {
class LatestJob;
class LedgerViewModel;
} // namespace orvanta

namespace orvanta::ui {

class AccountPicker;
class GroupedForm;
class GroupedFormRow;
class GroupedFormSection;
class ImportPreviewModel;
class SecondaryLabel;

class ImportView : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 560;
    static constexpr int sheetHeight = 620;
    // Movements listed in the preview; the rest are counted.
    static constexpr std::size_t listedMovements = 8;

    // On the model's import session, which must be present.
    explicit ImportView(LedgerViewModel& model, QWidget* parent = nullptr);
    ~ImportView() override;

    // The statement's records: the import session's own, never a copy.
    const CSVRecords& records() const { return *rows_; }
    const CSVImportOptions& options() const { return options_; }
    const QString& accountID() const { return accountID_; }
    bool detectTransfers() const { return detectTransfers_; }
    // The names the column pickers offer after "Nessuna".
    const QStringList& columnNames() const { return columnNames_; }
    // The preview on screen; none until the first conversion has answered. Shared, never changed: a
    // background merge reads its movements without a copy.
    const std::shared_ptr<const ImportPreview>& preview() const { return preview_; }
    // A conversion is running; the preview on screen is older than the options.
    bool isConverting() const;
    // The confirmation button's action: merges the preview on screen.
    void importPreview();

Q_SIGNALS:
    // A conversion's answer is on screen.
    void previewShown();
    // The summary alert is open.
    void summaryShown();

protected:
    bool event(QEvent* event) override;

private:
    // Sections (import_view_sections.cpp).
    void buildColumnsSection();
    void buildAccountSection();
    void buildCategoriesSection();
    void buildPreviewSection();
    GroupedFormRow* addColumnPicker(GroupedFormSection* section, const QString& label, const char* objectName,
        std::optional<int> CSVImportOptions::*field);
    void fillColumnPickers();
    void fillCategoryPickers();
    void updateAccountSection();
    void updateAmountRows();
    void showPreview();

    void buildButtons();
    void changeOptions(const std::function<void(CSVImportOptions&)>& change);
    void convert();
    void updateImportButton();
    void mergeInBackground();
    void showSummary(const ImportResult& result);

    LedgerViewModel& model_;
    QString fileName_;
    std::shared_ptr<const CSVRecords> rows_;
    CSVImportOptions options_;
    QString accountID_;
    bool detectTransfers_ = true;
    QStringList columnNames_;
    std::shared_ptr<const ImportPreview> preview_;
    bool committed_ = false;
    // A background merge of this sheet's preview is running or landing.
    bool merging_ = false;
    // The sheet was just activated: its repaint for it waits one turn of the loop.
    bool activated_ = false;
    LatestJob* conversion_;

    GroupedForm* form_ = nullptr;
    QCheckBox* hasHeader_ = nullptr;
    struct ColumnPicker {
        QComboBox* combo;
        std::optional<int> CSVImportOptions::*field;
    };
    std::vector<ColumnPicker> columnPickers_;
    QComboBox* dateOrder_ = nullptr;
    QComboBox* amountMode_ = nullptr;
    GroupedFormRow* amountRow_ = nullptr;
    GroupedFormRow* incomeRow_ = nullptr;
    GroupedFormRow* expenseRow_ = nullptr;
    GroupedFormSection* accountSection_ = nullptr;
    AccountPicker* accountPicker_ = nullptr;
    QCheckBox* transfers_ = nullptr;
    GroupedFormSection* categoriesSection_ = nullptr;
    QComboBox* expenseCategory_ = nullptr;
    QComboBox* incomeCategory_ = nullptr;
    SecondaryLabel* busy_ = nullptr;
    QListView* movements_ = nullptr;
    ImportPreviewModel* movementRows_ = nullptr;
    SecondaryLabel* more_ = nullptr;
    SecondaryLabel* empty_ = nullptr;
    QToolButton* problemsToggle_ = nullptr;
    bool problemsOpen_ = false;
    QListView* problems_ = nullptr;
    QStringListModel* problemLines_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* import_ = nullptr;
    QPointer<QProgressDialog> mergeProgress_;
    QPointer<QMessageBox> summary_;
};

} // namespace orvanta::ui
