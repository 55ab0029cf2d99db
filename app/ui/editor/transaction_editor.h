#pragma once
// The movement editor: a sheet on the shared scaffold (grouped form, one refusal row, the button box),
// 500 points wide and as tall as its content, on its own copy of the model's draft. Nothing reaches the
// book until the confirm button hands that copy to LedgerViewModel::saveDraft; "Annulla" (Escape)
// clears the model's draft, which closes the sheet, and so does a successful save or "Elimina". The
// sheet closes whenever the model's draft stops being its own, and asks for a save only while the
// model's draft still has its id, so a second Return while it closes adds nothing.
//
// Every edit goes through change(): the edit, then the rules that follow from it, in the order the
// user's eye expects them (a new kind picks its first category, a source account equal to the
// destination moves the destination, a new currency empties the rate and asks for one, a new foreign
// amount or rate works out the euro amount, a new euro amount splits the shares again), then the form
// shows the result.

#include "app/model/ledger_view_model.h"
#include "app/ui/widgets/sheet_scaffold.h"
#include "core/recurring_rule.h"
#include "core/transaction_draft.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orvanta::ui {

class AccountPicker;
class AttachmentsSection;
class CategoryGrid;
class CurrencyPicker;
class ElidingComboBox;
class GroupedForm;
class GroupedFormRow;
class GroupedFormSection;
class NewCategoryPopup;
class PlainLabel;
class SecondaryLabel;
class SegmentedControl;
class SplitSection;

class TransactionEditor : public SheetScaffold {
    Q_OBJECT
public:
    using Mode = TransactionEditorMode;
    static constexpr int sheetWidth = 500;

    // The file panel: shows a chooser for several files of any kind over `parent` and answers the chosen
    // files, or an error text, or nothing when cancelled. The default is Qt's file dialog.
    struct PanelResult {
        std::vector<std::filesystem::path> files;
        std::optional<QString> error;
    };
    using FilePanel = std::function<void(QWidget* parent, std::function<void(PanelResult)> done)>;

    TransactionEditor(LedgerViewModel& model, TransactionDraft draft, QWidget* parent = nullptr);
    ~TransactionEditor() override;

    // ---------------------------------------------------------------------------------------------
    // State
    const TransactionDraft& draft() const { return draft_; }
    Mode mode() const;
    void setMode(Mode mode);
    bool repeats() const { return repeats_; }
    RecurringRule::Frequency frequency() const { return frequency_; }
    bool isFetchingRate() const { return isFetchingRate_; }
    const QString& rateText() const { return rateText_; }
    const std::optional<QString>& rateNote() const { return rateNote_; }
    const std::optional<QString>& attachmentError() const { return attachmentError_; }
    bool isDropTargeted() const { return isDropTargeted_; }
    // The amount field's text reads as an amount above zero.
    bool isAmountValid() const;

    // ---------------------------------------------------------------------------------------------
    // Actions
    // Hands the draft to the model (with the frequency while "Ripeti" is on).
    void submit();
    // Deletes the stored movement at once and closes.
    void deleteDraftMovement();
    // "Annulla": the model forgets the draft, which closes the sheet.
    void reject() override;

    // Works out the euro amount from the foreign amount and the rate, when both read.
    void recomputeEuroAmount();
    // Asks the model for the reference rate of the draft's currency on its day.
    void fetchReferenceRate();
    // Turns a person's share on or off and splits the amount again.
    void toggleShare(const Uuid& personID, bool on);

    // The file panel's answer, and files dropped on the sheet (refused without an attachment store).
    void importFiles(const PanelResult& result);
    bool dropFiles(const QList<QUrl>& urls);
    void removeAttachment(const Uuid& id);
    // The in-app preview of the attachment's stored copy; nothing without one.
    void previewAttachment(const Uuid& id);
    void setFilePanel(FilePanel panel) { filePanel_ = std::move(panel); }

    // The new-category popup by the "+" button, and its "Crea".
    void showNewCategoryPopup();
    void createCategory();
    NewCategoryPopup* newCategoryPopup() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building the form (transaction_editor_form.cpp).
    void buildForm();
    void buildMainSection();
    QWidget* buildCategoryBlock();
    QWidget* buildRateRow();
    QWidget* buildOriginNote();
    void buildButtons();
    void showAmountRefusal();
    // Shows the draft and the view state in every control, and fits the sheet's height.
    void refresh();
    void refreshKind();
    void refreshCurrency();
    void refreshTransferAccounts();
    void refreshCategories();

    // The change road: the edit, the rules that follow from it, then refresh().
    void change(const std::function<void(TransactionDraft&)>& edit, bool rateChanged = false);
    void recomputeShares();
    void prefillRate();
    void closeIfDraftGone();
    void openFilePanel();
    void setDropTargeted(bool targeted);

    std::string firstCategoryID(TransactionKind kind) const;
    std::optional<std::string> firstAccountOtherThan(const std::string& accountID) const;

    LedgerViewModel& model_;
    TransactionDraft draft_;
    bool repeats_ = false;
    RecurringRule::Frequency frequency_ = RecurringRule::Frequency::monthly;
    bool isFetchingRate_ = false;
    QString rateText_;
    std::optional<QString> rateNote_;
    std::optional<QString> attachmentError_;
    bool isDropTargeted_ = false;
    FilePanel filePanel_;

    SegmentedControl* kind_ = nullptr;
    GroupedFormRow* currencyRow_ = nullptr;
    CurrencyPicker* currency_ = nullptr;
    GroupedFormRow* foreignAmountRow_ = nullptr;
    QLineEdit* foreignAmountField_ = nullptr;
    GroupedFormRow* rateRow_ = nullptr;
    QLineEdit* rateField_ = nullptr;
    PlainLabel* rateCurrency_ = nullptr;
    QPushButton* fetchRateButton_ = nullptr;
    GroupedFormRow* rateNoteRow_ = nullptr;
    SecondaryLabel* rateNoteLabel_ = nullptr;
    GroupedFormRow* amountRow_ = nullptr;
    QLineEdit* amountField_ = nullptr;
    QDateEdit* dateField_ = nullptr;
    GroupedFormRow* fromRow_ = nullptr;
    AccountPicker* fromPicker_ = nullptr;
    GroupedFormRow* toRow_ = nullptr;
    ElidingComboBox* toPicker_ = nullptr;
    GroupedFormRow* categoryRow_ = nullptr;
    QToolButton* newCategoryButton_ = nullptr;
    CategoryGrid* categoryGrid_ = nullptr;
    GroupedFormRow* accountRow_ = nullptr;
    AccountPicker* accountPicker_ = nullptr;
    QLineEdit* noteField_ = nullptr;
    GroupedFormRow* repeatRow_ = nullptr;
    QCheckBox* repeatToggle_ = nullptr;
    GroupedFormRow* frequencyRow_ = nullptr;
    QComboBox* frequencyPicker_ = nullptr;
    GroupedFormRow* originRow_ = nullptr;
    GroupedFormSection* splitSection_ = nullptr;
    SplitSection* split_ = nullptr;
    AttachmentsSection* attachments_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPointer<NewCategoryPopup> popup_;
    QPointer<QDialog> preview_;
};

} // namespace orvanta::ui
