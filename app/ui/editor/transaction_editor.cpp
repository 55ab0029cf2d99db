/*
 * Holds the editor's rules and its dealings with the model, around a private copy of the draft. An
 * edit runs through change(), which compares the draft before and after, applies what follows and
 * ends in refresh(). The rate text lives beside the draft, so a new rate has to be announced to
 * change() by a flag. Closing runs through the model: cancelling clears its draft, the model
 * signals it, and closeIfDraftGone() closes the popup, the preview and the sheet. Because saving
 * or deleting can end the sheet in mid-call, those methods touch no member afterwards.
 */
#include "app/ui/editor/transaction_editor.h"

#include "app/model/app_texts.h"
#include "app/ui/editor/new_category_popup.h"
#include "app/ui/editor/rate_text.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/grouped_form.h"
#include "core/amount_parser.h"
#include "core/exchange_rates.h"
#include "core/shared_balances.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

namespace orvanta::ui {

TransactionEditor::TransactionEditor(LedgerViewModel& model, TransactionDraft draft, QWidget* parent)
    : SheetScaffold(draft.isNew() ? appText("Nuovo movimento") : appText("Modifica movimento"),
        draft.isNew() ? appText("Aggiungi") : appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(std::move(draft))
{
    setObjectName(QStringLiteral("transactionEditor"));
    setAcceptDrops(true);
    // The controls must exist before refresh() fills them, and the rate must be worked out before
    // it is shown.
    buildForm();
    prefillRate();
    refresh();
    connect(&model_, &LedgerViewModel::draftChanged, this, &TransactionEditor::closeIfDraftGone);
    // Accounts, people and categories may change under the sheet (a category made in the popup).
    connect(&model_, &LedgerViewModel::ledgerChanged, this, &TransactionEditor::refresh);
}

TransactionEditor::~TransactionEditor() = default;

// -------------------------------------------------------------------------------------------------
// State

TransactionEditor::Mode TransactionEditor::mode() const
{
    // The destination decides before the kind does, since a transfer is stored with the kind
    // expense.
    if (draft_.transferToAccountID)
        return Mode::transfer;
    return draft_.kind == TransactionKind::income ? Mode::income : Mode::expense;
}

void TransactionEditor::setMode(Mode mode)
{
    change([&](TransactionDraft& d) {
        if (mode == Mode::transfer) {
            d.kind = TransactionKind::expense;
            d.transferToAccountID = firstAccountOtherThan(d.accountID);
            d.categoryID = std::string(TransactionCategory::transferID);
            d.shares.clear();
            return;
        }
        const bool wasTransfer = d.transferToAccountID.has_value();
        d.transferToAccountID.reset();
        d.kind = mode == Mode::income ? TransactionKind::income : TransactionKind::expense;
        // From transfer to expense the kind stays the same, so the new-kind rule in change() does
        // not fire; without this line the movement would keep the transfer category.
        if (wasTransfer)
            d.categoryID = firstCategoryID(d.kind);
    });
}

bool TransactionEditor::isAmountValid() const
{
    return draft_.parsedAmount().has_value();
}

std::string TransactionEditor::firstCategoryID(TransactionKind kind) const
{
    const std::vector<TransactionCategory> categories = model_.ledger().categories(kind);
    return categories.empty() ? std::string() : categories.front().id;
}

std::optional<std::string> TransactionEditor::firstAccountOtherThan(const std::string& accountID) const
{
    for (const Account& account : model_.ledger().accounts)
        if (account.id != accountID)
            return account.id;
    return std::nullopt;
}

// -------------------------------------------------------------------------------------------------
// The change road

void TransactionEditor::change(const std::function<void(TransactionDraft&)>& edit, bool rateChanged)
{
    const TransactionDraft before = draft_;
    edit(draft_);
    // A new kind lands on its first category, whatever was picked before.
    if (draft_.kind != before.kind && !draft_.transferToAccountID)
        draft_.categoryID = firstCategoryID(draft_.kind);
    // The destination never equals the source.
    if (draft_.accountID != before.accountID && draft_.transferToAccountID == draft_.accountID)
        draft_.transferToAccountID = firstAccountOtherThan(draft_.accountID);
    const bool currencyChanged = draft_.currency != before.currency;
    // Emptied before the euro amount is worked out, so a rate of the old currency is never applied
    // to the new one.
    if (currencyChanged)
        rateText_.clear();
    // Comes before the shares: it may rewrite amountText, and the next comparison then sees a new
    // amount and splits it again.
    if (draft_.originalAmountText != before.originalAmountText || rateChanged)
        recomputeEuroAmount();
    if (draft_.amountText != before.amountText && !draft_.shares.empty())
        recomputeShares();
    if (currencyChanged && draft_.currency && *draft_.currency != "EUR")
        fetchReferenceRate();
    refresh();
}

void TransactionEditor::closeIfDraftGone()
{
    const std::optional<TransactionDraft>& current = model_.draft();
    // The model's draft may have changed in content; as long as the id is the same, the sheet
    // stays open.
    if (current && current->id() == draft_.id())
        return;
    if (popup_)
        popup_->close();
    if (preview_)
        preview_->close();
    // done() and not reject(): reject() is the user's cancel and would turn to the model's draft
    // first.
    if (isVisible())
        done(QDialog::Rejected);
}

// -------------------------------------------------------------------------------------------------
// Actions

void TransactionEditor::submit()
{
    const std::optional<TransactionDraft>& current = model_.draft();
    if (!current || current->id() != draft_.id() || !isAmountValid())
        return;
    // A frequency goes along only with a new movement; editing a stored one starts no repetition.
    const std::optional<RecurringRule::Frequency> repeating
        = draft_.isNew() && repeats_ ? std::optional(frequency_) : std::nullopt;
    // The model may close (and delete) the sheet before this returns: nothing of it is touched after.
    model_.saveDraft(draft_, repeating);
}

void TransactionEditor::deleteDraftMovement()
{
    if (draft_.isNew())
        return;
    // Model and id are taken into locals because the deletion may close and delete the sheet; from
    // here on no member is read.
    LedgerViewModel& model = model_;
    const Uuid id = draft_.id();
    model.deleteTransactions({id});
    // Cleared only if it is still this movement's draft: the deletion may have cleared it already,
    // or another may have taken its place.
    if (model.draft() && model.draft()->id() == id)
        model.setDraft(std::nullopt);
}

void TransactionEditor::reject()
{
    const std::optional<TransactionDraft>& current = model_.draft();
    if (current && current->id() == draft_.id()) {
        model_.setDraft(std::nullopt);
        return; // closeIfDraftGone has closed the sheet
    }
    // Reached when the model's draft is no longer this one: there is nothing to clear, so the
    // dialog closes by itself.
    SheetScaffold::reject();
}

// -------------------------------------------------------------------------------------------------
// Currency and reference rate

void TransactionEditor::recomputeEuroAmount()
{
    if (!draft_.currency || *draft_.currency == "EUR")
        return;
    const std::optional<Decimal> foreign = AmountParser::parse(draft_.originalAmountText);
    const std::optional<Decimal> rate = readRateText(rateText_.toStdString());
    // While either text is unreadable or the rate is not above zero, the euro amount stays as it
    // was, so half-typed input wipes nothing.
    if (!foreign || !rate || rate->signum() <= 0)
        return;
    // The rate counts foreign units for one euro: 108.76 at 1.0876 gives 100.
    draft_.amountText = fmt::amountFieldText(ExchangeRates::convert(*foreign, *rate)).toStdString();
}

void TransactionEditor::prefillRate()
{
    if (!draft_.currency || *draft_.currency == "EUR")
        return;
    const std::optional<Decimal> foreign = AmountParser::parse(draft_.originalAmountText);
    const std::optional<Decimal> euro = AmountParser::parse(draft_.amountText);
    if (!foreign || !euro)
        return;
    // The draft holds both amounts but no rate, so the rate is derived: 100 foreign for 92 euros
    // is 1.08695…, shown as 1.0870.
    if (const std::optional<Decimal> rate = impliedRate(*foreign, *euro))
        rateText_ = fmt::rateFieldText(*rate);
}

void TransactionEditor::fetchReferenceRate()
{
    if (!draft_.currency)
        return;
    isFetchingRate_ = true;
    rateNote_.reset();
    const std::string currency = *draft_.currency;
    const Instant date = draft_.date;
    model_.referenceRate(currency, date, this, [this, currency, date](std::optional<Decimal> rate) {
        // Only the newest request answers (the model drops the others).
        isFetchingRate_ = false;
        // The currency was changed while the request was under way: the rate is dropped, but the
        // form must still show that the fetching has ended.
        if (draft_.currency != currency) {
            refresh();
            return;
        }
        if (!rate) {
            rateNote_ = appText(
                "Cambio non disponibile: la BCE pubblica gli ultimi 90 giorni e serve internet. Scrivilo a mano.");
            refresh();
            return;
        }
        rateNote_
            = appText("Cambio di riferimento della Banca Centrale Europea per il %@ (o il giorno lavorativo prima).",
                {textArg(fmt::abbreviatedDate(date, model_.calendar()))});
        rateText_ = fmt::rateFieldText(*rate);
        // The edit is empty because the rate text is not part of the draft; only the flag makes
        // change() work out the euro amount, and with it the shares.
        change([](TransactionDraft&) {}, true);
    });
    refresh();
}

// -------------------------------------------------------------------------------------------------
// Shares

void TransactionEditor::recomputeShares()
{
    std::vector<Uuid> people;
    people.reserve(draft_.shares.size());
    for (const PersonShare& share : draft_.shares)
        people.push_back(share.personID);
    // An amount that does not read splits as zero: the people stay chosen, in their order, and get
    // proper shares once the amount is valid again.
    draft_.shares = equalShares(draft_.parsedAmount().value_or(Decimal(0)), people);
}

void TransactionEditor::toggleShare(const Uuid& personID, bool on)
{
    change([&](TransactionDraft& d) {
        // Switching off leaves the person out; switching on keeps the rest and adds the person at
        // the end, once, even if already present. The split is made here because change() splits
        // again only when the amount's text changes.
        std::vector<Uuid> people;
        bool present = false;
        for (const PersonShare& share : d.shares) {
            present = present || share.personID == personID;
            if (on || share.personID != personID)
                people.push_back(share.personID);
        }
        if (on && !present)
            people.push_back(personID);
        d.shares = equalShares(d.parsedAmount().value_or(Decimal(0)), people);
    });
}

// -------------------------------------------------------------------------------------------------
// New category

void TransactionEditor::showNewCategoryPopup()
{
    // Made on first use and then used again, so createRequested is connected once per popup and
    // one press creates one category.
    if (!popup_) {
        popup_ = new NewCategoryPopup(this);
        connect(popup_, &NewCategoryPopup::createRequested, this, &TransactionEditor::createCategory);
    }
    popup_->open(draft_.kind, newCategoryButton_);
}

NewCategoryPopup* TransactionEditor::newCategoryPopup() const
{
    return popup_;
}

void TransactionEditor::createCategory()
{
    if (!popup_ || draft_.transferToAccountID)
        return;
    const TransactionKind kind = draft_.kind;
    // The model answers only with a refusal, not with the new id. The ids noted before the call
    // show which category is new.
    std::vector<std::string> known;
    for (const TransactionCategory& category : model_.ledger().categories(kind))
        known.push_back(category.id);
    const std::optional<QString> refusal = model_.addCustomCategory(popup_->name().toStdString(), "tag", kind);
    if (refusal) {
        popup_->showError(*refusal);
        return;
    }
    for (const TransactionCategory& category : model_.ledger().categories(kind)) {
        if (std::find(known.begin(), known.end(), category.id) == known.end()) {
            // The kind is unchanged, so change() leaves this choice in place.
            change([&](TransactionDraft& d) { d.categoryID = category.id; });
            break;
        }
    }
    popup_->close();
}

void TransactionEditor::showEvent(QShowEvent* event)
{
    SheetScaffold::showEvent(event);
    // The sheet opens at its top, ready for the amount.
    if (amountField_->isEnabled())
        amountField_->setFocus(Qt::OtherFocusReason);
    // Set after the focus, so the form stands at its top whatever moving the focus did to the
    // scroll position.
    form()->verticalScrollBar()->setValue(0);
}

void TransactionEditor::changeEvent(QEvent* event)
{
    // The base class handles the event first. The grid is checked below because a palette change
    // may arrive before the form has built it.
    SheetScaffold::changeEvent(event);
    // The grid's tint follows the theme.
    if (event->type() == QEvent::PaletteChange && categoryGrid_)
        refreshCategories();
}

} // namespace orvanta::ui
