#include "app/model/ledger_view_model.h"

#include "app/model/app_texts.h"
#include "app/model/thread_handoff.h"
#include "core/accounts.h"
#include "core/core_error.h"
#include "core/period_reports.h"
#include "core/sample_book.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QSet>
#include <QVariant>
#include <cerrno>
#include <exception>
#include <string_view>

namespace orvanta {

namespace {

// A ledger file that is there but cannot be read now: no permission, or a failing disk. It is not
// damaged, so it is not moved aside.
bool isUnreadable(const FileError& error)
{
    if (error.operation() != FileError::Operation::read)
        return false;
    const int code = error.code().value();
    return error.code().category() == std::generic_category() && (code == EACCES || code == EPERM || code == EIO);
}

} // namespace

// For QSet; argument-dependent lookup finds it in the id's own namespace.
static std::size_t qHash(const Uuid& id, std::size_t seed) noexcept
{
    return std::hash<Uuid> {}(id) ^ seed;
}

Instant LedgerViewModel::systemNow()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// ---------------------------------------------------------------------------------------------------
// Construction and start-up

LedgerViewModel::LedgerViewModel(std::optional<LedgerStore> store, std::optional<AttachmentStore> attachmentStore,
    std::optional<ManagedProfile> profile, SettingsStore& defaults, Calendar calendar, Clock now, WriteGate writeGate,
    QObject* parent)
    : QObject(parent)
    , calendar_(std::move(calendar))
    , version_(versionText(QCoreApplication::applicationVersion(),
          QCoreApplication::instance() ? QCoreApplication::instance()->property("buildVersion").toString() : QString()))
    , store_(std::move(store))
    , attachmentStore_(std::move(attachmentStore))
    , defaults_(defaults)
    , now_(std::move(now))
    , writeGate_(std::move(writeGate))
    , disk_(std::make_unique<DiskWriter>())
    , profile_(std::move(profile))
{
    selectedMonth_ = monthStart(now_());
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { transfers_.request_stop(); });
    startUp();
}

LedgerViewModel::~LedgerViewModel()
{
    // Workers in flight stop now; their answers are dropped.
    statementRead_->cancel();
    importMerge_->cancel();
    transfers_.request_stop();
    // Drain while the rest of the model still exists; a failure reported now is dropped with the model.
    disk_.reset();
}

void LedgerViewModel::startUp()
{
    // Every step after the load works on the loaded book; the reminder is scheduled after it was
    // restored and after due movements were posted; the backup goes to the restored folder.
    loadLedger();
    restoreSalaryReminder();
    applyDueRecurring();
    scheduleSalaryReminder();
    restoreBackupFolder();
    backUp(true);
    restoreAlertSettings();
    notifyNewAlerts();
}

std::unique_ptr<LedgerViewModel> LedgerViewModel::makeDefault(const std::optional<ManagedProfile>& profile,
    std::optional<std::filesystem::path> dataRoot, SettingsStore& defaults, Calendar calendar, Clock now,
    WriteGate writeGate)
{
    if (!dataRoot) {
        auto model = std::make_unique<LedgerViewModel>(
            std::nullopt, std::nullopt, std::nullopt, defaults, std::move(calendar), std::move(now));
        model->setErrorMessage(appText("Non trovo la cartella dei dati: le modifiche non verranno salvate."));
        return model;
    }
    const ProfileStore profiles(*dataRoot);
    const std::filesystem::path folder = profile ? profiles.folderURL(profile->id) : *dataRoot;
    return std::make_unique<LedgerViewModel>(LedgerStore(folder / "movimenti.json"),
        AttachmentStore(folder / "Allegati"), profile, defaults, std::move(calendar), std::move(now),
        std::move(writeGate));
}

std::optional<std::filesystem::path> LedgerViewModel::defaultDataRoot()
{
    try {
        return ProfileStore::defaultRootURL();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString LedgerViewModel::versionText(const QString& shortVersion, const QString& build)
{
    const QString questionMark = QStringLiteral("?");
    return (shortVersion.isEmpty() ? questionMark : shortVersion) + QStringLiteral(" (")
        + (build.isEmpty() ? questionMark : build) + QStringLiteral(")");
}

void LedgerViewModel::loadLedger()
{
    assertMainThread();
    if (!store_)
        return;
    disk_->waitUntilIdle();
    try {
        setLedger(Ledger(store_->load()));
        // The book is its file again: nothing made with saving off is left to lose.
        unwrittenChange_.reset();
    } catch (const LedgerStore::StoreError& error) {
        // A newer program's file: never overwrite it in this run.
        refuseToSave(error.what());
        return;
    } catch (const LedgerLinkError& error) {
        // A link is not a damaged file: it stays where it is, and no new book is written in its place.
        refuseToSave(error.what());
        return;
    } catch (const FileError& error) {
        // A file that cannot be read now (no permission, a failing disk) is not damaged either.
        if (isUnreadable(error)) {
            refuseToSave(QString::fromStdString(error.what()));
            return;
        }
        moveAsideDamagedFile();
        return;
    } catch (const std::exception&) {
        moveAsideDamagedFile();
        return;
    }
    cleanUpAttachmentsAfterLoad();
}

void LedgerViewModel::refuseToSave(const QString& reason)
{
    stopSaving(reason);
    setCanRemoveAttachments(false);
    setErrorMessage(appText("%@ Le modifiche non verranno salvate.", {textArg(reason)}));
}

void LedgerViewModel::stopSaving(const QString& reason)
{
    saveRefusal_ = reason;
    setCanSave(false);
}

void LedgerViewModel::moveAsideDamagedFile()
{
    // The attachments the unreadable file names are unknown: keep every file while this model lives.
    setCanRemoveAttachments(false);
    if (const std::optional<QString> refused = writeRefusal(writeGate_, store_->fileURL())) {
        // Not moved aside by a window that may not write into the folder: it stays for the one that may.
        stopSaving(*refused);
        setErrorMessage(appText("Non riesco a leggere i movimenti. Le modifiche non verranno salvate."));
        return;
    }
    try {
        const std::filesystem::path moved = store_->moveAsideDamagedFile(now_());
        setErrorMessage(appText("Il file dei movimenti era danneggiato: l'ho spostato in «%@» e Orvanta riparte vuoto.",
            {moved.filename().string()}));
    } catch (const std::exception& error) {
        stopSaving(QString::fromStdString(error.what()));
        setErrorMessage(appText("Non riesco a leggere i movimenti. Le modifiche non verranno salvate."));
    }
}

void LedgerViewModel::cleanUpAttachmentsAfterLoad()
{
    std::optional<AttachmentStore> attachments = attachmentStoreForCleanup();
    if (!attachments)
        return;
    std::vector<Attachment> keeping;
    for (const Transaction& transaction : ledger_.transactions)
        keeping.insert(keeping.end(), transaction.attachments().begin(), transaction.attachments().end());
    keeping.insert(keeping.end(), unsavedAttachments_.begin(), unsavedAttachments_.end());
    const Instant cutoff = now_();
    disk_->schedule([disk = disk_.get(), store = std::move(*attachments), keeping = std::move(keeping), cutoff] {
        try {
            disk->removeUnreferenced(store, keeping, cutoff);
        } catch (...) {
            // What cannot be removed now goes at a later clean-up.
        }
    });
}

std::optional<AttachmentStore> LedgerViewModel::attachmentStoreForCleanup() const
{
    if (isDemo_ || !canSave_ || !canRemoveAttachments_ || !attachmentStore_
        || writeRefusal(writeGate_, attachmentStore_->folderURL()))
        return std::nullopt;
    return attachmentStore_;
}

DiskWriter::Report LedgerViewModel::writerReport()
{
    // The model outlives every job of its writer (its destructor drains the queue first), and an event
    // still posted when the model goes is dropped with it.
    return [this](const QString& message) { postTo(this, [this, message] { setErrorMessage(message); }); };
}

// ---------------------------------------------------------------------------------------------------
// Model state

void LedgerViewModel::setLedger(Ledger ledger)
{
    assertMainThread();
    const bool differs = !(ledger_ == ledger);
    assignLedger(std::move(ledger));
    if (differs)
        Q_EMIT ledgerChanged();
}

void LedgerViewModel::assignLedger(Ledger ledger)
{
    ledger_ = std::move(ledger);
    ++ledgerRevision_;
    Q_EMIT ledgerRevisionChanged();
}

void LedgerViewModel::setSelectedMonth(Instant month)
{
    assignField(selectedMonth_, month, &LedgerViewModel::selectedMonthChanged);
}

void LedgerViewModel::setIsDemo(bool value)
{
    assignField(isDemo_, value, &LedgerViewModel::isDemoChanged);
}

void LedgerViewModel::setDraft(std::optional<TransactionDraft> draft)
{
    const bool closing = !draft.has_value();
    assignField(draft_, std::move(draft), &LedgerViewModel::draftChanged);
    if (closing) {
        unsavedAttachments_.clear();
        disk_->forgetDraftFiles();
    }
}

void LedgerViewModel::setErrorMessage(std::optional<QString> message)
{
    assignField(errorMessage_, std::move(message), &LedgerViewModel::errorMessageChanged);
}

void LedgerViewModel::addErrorMessage(const QString& message)
{
    if (errorMessage_ && !errorMessage_->isEmpty() && *errorMessage_ != message)
        setErrorMessage(*errorMessage_ + QStringLiteral("\n\n") + message);
    else
        setErrorMessage(message);
}

void LedgerViewModel::setCanSave(bool value)
{
    assignField(canSave_, value, &LedgerViewModel::canSaveChanged);
}

void LedgerViewModel::setCanRemoveAttachments(bool value)
{
    assignField(canRemoveAttachments_, value, &LedgerViewModel::canRemoveAttachmentsChanged);
}

void LedgerViewModel::setSelectedAccountID(std::optional<std::string> accountID)
{
    assignField(selectedAccountID_, std::move(accountID), &LedgerViewModel::selectedAccountIDChanged);
}

void LedgerViewModel::setSidebarSelection(std::optional<SidebarItem> item)
{
    assignField(sidebarSelection_, std::move(item), &LedgerViewModel::sidebarSelectionChanged);
}

// ---------------------------------------------------------------------------------------------------
// Changing and saving the book

std::optional<QString> LedgerViewModel::attemptChange(const std::function<void(Ledger&)>& rule)
{
    assertMainThread();
    Ledger copy = ledger_;
    try {
        rule(copy);
    } catch (const CoreError& error) {
        return QString::fromStdString(error.what());
    }
    setLedger(std::move(copy));
    save();
    return std::nullopt;
}

void LedgerViewModel::applyChange(const std::function<void(Ledger&)>& rule)
{
    assertMainThread();
    Ledger copy = ledger_;
    rule(copy);
    setLedger(std::move(copy));
    save();
}

void LedgerViewModel::saveDraft(const TransactionDraft& draft, std::optional<RecurringRule::Frequency> repeating)
{
    assertMainThread();
    std::optional<Transaction> transaction = draft.makeTransaction(calendar_);
    if (!transaction)
        return;
    Ledger copy = ledger_;
    try {
        if (draft.isNew()) {
            if (repeating) {
                RecurringRule rule;
                rule.id = Uuid::random();
                rule.kind = transaction->kind;
                rule.amount = transaction->amount;
                rule.categoryID = transaction->categoryID;
                rule.accountID = transaction->accountID;
                rule.note = transaction->note;
                rule.transferToAccountID = transaction->transferToAccountID;
                rule.frequency = *repeating;
                rule.startDate = transaction->date;
                // The saved movement is the rule's first occurrence.
                rule.lastGenerated = transaction->date;
                saveRecurringRule(copy, rule);
                transaction->recurringRuleID = rule.id;
            }
            copy.addTransaction(*transaction);
        } else {
            copy.updateTransaction(*transaction);
        }
    } catch (const CoreError& error) {
        setErrorMessage(QString::fromStdString(error.what()));
        return;
    }
    const Instant date = transaction->date;
    setLedger(std::move(copy));
    setDraft(std::nullopt);
    setSelectedMonth(monthStart(date));
    save();
}

void LedgerViewModel::deleteTransactions(const std::set<Uuid>& ids)
{
    assertMainThread();
    // One pass over the book for the whole set: looking each id up and closing its gap one at a time
    // took seconds for a month of 100,000 movements. The revision still rises once per id, but its
    // watchers are told once: they would only read the final book each time.
    if (!ids.empty()) {
        // Each movement is looked up in a hash of the ids: a walk down the set's tree for each took
        // most of deleting a month of 100,000. Qt's hash keeps its entries in blocks, where the standard
        // one allocated and freed a node for each id.
        QSet<Uuid> doomed;
        doomed.reserve(static_cast<qsizetype>(ids.size()));
        for (const Uuid& id : ids)
            doomed.insert(id);
        ledger_.transactions.eraseIf([&doomed](const Transaction& t) { return doomed.contains(t.id); });
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ++ledgerRevision_;
        Q_EMIT ledgerChanged();
    }
    if (!ids.empty())
        Q_EMIT ledgerRevisionChanged();
    save();
}

void LedgerViewModel::save()
{
    assertMainThread();
    if (isDemo_ || !store_)
        return;
    if (!canSave_) {
        // The file must not be written over (a link, a newer format): the change stays in this window
        // only, so it says so, as a failed write does, and leaving the book asks first.
        unwrittenChange_ = appText("Non riesco a salvare i movimenti: %@", {textArg(saveRefusal_.value_or(QString()))});
        setErrorMessage(*unwrittenChange_);
        return;
    }
    // Another window may hold the folder, or it takes no writes at all: the change waits in this window,
    // which says so, and is saved once the folder takes writes from it.
    if (holdBackChange()) {
        setErrorMessage(*heldBackChange_);
        return;
    }
    disk_->requestSave(
        {ledger_.snapshot(), *store_, attachmentStoreForCleanup(), unsavedAttachments_, now_()}, writerReport());
    scheduleSalaryReminder();
    notifyNewAlerts();
}

std::optional<QString> LedgerViewModel::saveBeforeLeaving()
{
    assertMainThread();
    disk_->waitUntilIdle();
    if (isDemo_ || !store_)
        return std::nullopt;
    if (!canSave_)
        return unwrittenChange_ ? unwrittenChange_ : disk_->lastFailure();
    if (heldBackChange_) {
        if (holdBackChange())
            return heldBackChange_;
    } else if (!disk_->lastFailure()) {
        return std::nullopt;
    }
    // The caller says what failed: no report goes to errorMessage as well.
    disk_->requestSave(
        {ledger_.snapshot(), *store_, attachmentStoreForCleanup(), unsavedAttachments_, now_()}, nullptr);
    disk_->waitUntilIdle();
    return disk_->lastFailure();
}

bool LedgerViewModel::holdBackChange()
{
    if (const std::optional<QString> refused = writeRefusal(writeGate_, store_->fileURL())) {
        heldBackChange_ = appText("Non riesco a salvare i movimenti: %@", {textArg(*refused)});
        return true;
    }
    heldBackChange_.reset();
    return false;
}

void LedgerViewModel::folderTakesWrites()
{
    assertMainThread();
    if (heldBackChange_ && canSave_)
        save();
}

LedgerViewModel::AttachmentImport LedgerViewModel::importAttachments(const std::vector<std::filesystem::path>& files)
{
    assertMainThread();
    if (!attachmentStore_)
        return {{}, appText("Gli allegati non sono disponibili.")};
    if (const std::optional<QString> refused = writeRefusal(writeGate_, attachmentStore_->folderURL()))
        return {{}, *refused};
    AttachmentImport result;
    QStringList failures;
    for (const std::filesystem::path& file : files) {
        try {
            result.attachments.push_back(disk_->importForDraft(*attachmentStore_, file, now_()));
        } catch (const std::exception& error) {
            failures.push_back(QString::fromStdString(error.what()));
        }
    }
    unsavedAttachments_.insert(unsavedAttachments_.end(), result.attachments.begin(), result.attachments.end());
    if (!failures.isEmpty())
        result.message = failures.join(QLatin1Char('\n'));
    return result;
}

void LedgerViewModel::applyDueRecurring()
{
    assertMainThread();
    if (isDemo_)
        return;
    Ledger copy = ledger_;
    if (applyDueRecurringRules(copy, now_(), calendar_) < 1)
        return;
    setLedger(std::move(copy));
    save();
}

// ---------------------------------------------------------------------------------------------------
// Memo cache and month views

std::optional<std::string> LedgerViewModel::effectiveAccountFilter() const
{
    if (ledger_.accounts.size() < 2)
        return std::nullopt;
    return selectedAccountID_;
}

memo::MonthKey LedgerViewModel::monthMemoKey() const
{
    return {ledgerRevision_, effectiveAccountFilter(), selectedMonth_};
}

DateInterval LedgerViewModel::monthInterval() const
{
    return calendar_.monthInterval(selectedMonth_);
}

const Ledger& LedgerViewModel::visibleLedger()
{
    const std::optional<std::string> filter = effectiveAccountFilter();
    return *memoised(visibleLedgerMemo_, memo::AccountKey {ledgerRevision_, filter},
        [&] { return filter ? filtered(ledger_, std::string_view(*filter)) : ledger_; });
}

Snapshot<std::vector<Transaction>> LedgerViewModel::monthTransactionsSnapshot()
{
    return memoised(
        monthTransactionsMemo_, monthMemoKey(), [&] { return transactions(visibleLedger(), monthInterval()); });
}

const std::unordered_map<std::string, TransactionCategory>& LedgerViewModel::categoriesByID()
{
    return *memoised(categoriesByIDMemo_, memo::RevisionKey {ledgerRevision_}, [&] {
        std::unordered_map<std::string, TransactionCategory> byID;
        for (TransactionCategory& category : ledger_.allCategories())
            byID.emplace(category.id, std::move(category));
        return byID;
    });
}

const TransactionCategory* LedgerViewModel::category(const Transaction& transaction)
{
    const std::less<const Transaction*> before;
    const auto rowIn = [&](const std::vector<Transaction>& rows) -> std::optional<std::size_t> {
        if (rows.empty() || before(&transaction, rows.data()) || !before(&transaction, rows.data() + rows.size()))
            return std::nullopt;
        return static_cast<std::size_t>(&transaction - rows.data());
    };
    MonthRowCategories& cache = monthRowCategories_;
    std::optional<std::size_t> row;
    if (cache.revision == ledgerRevision_ && cache.rows)
        row = rowIn(*cache.rows);
    if (!row) {
        // A row of the month now shown starts its table over; any other movement is looked up by id.
        const Snapshot<std::vector<Transaction>>* month = monthTransactionsMemo_.find(monthMemoKey());
        if (!month || !(row = rowIn(**month)))
            return categoryByID(transaction);
        const std::size_t count = (*month)->size();
        cache = MonthRowCategories {
            ledgerRevision_, *month, std::vector<const TransactionCategory*>(count), std::vector<bool>(count)};
    }
    if (!cache.known[*row]) {
        cache.categories[*row] = categoryByID(transaction);
        cache.known[*row] = true;
    }
    return cache.categories[*row];
}

const TransactionCategory* LedgerViewModel::categoryByID(const Transaction& transaction)
{
    const auto& byID = categoriesByID();
    if (const auto found = byID.find(transaction.categoryID); found != byID.end())
        return &found->second;
    // Few ids miss the table (transfers, ids of deleted categories); each is asked of the book once.
    auto& others = otherCategoriesMemo_.forKey(memo::RevisionKey {ledgerRevision_});
    auto found = others.find(transaction.categoryID);
    if (found == others.end())
        found = others.emplace(transaction.categoryID, ledger_.category(transaction.categoryID)).first;
    return found->second ? &*found->second : nullptr;
}

void LedgerViewModel::stepMonth(int months)
{
    setSelectedMonth(monthStart(calendar_.addingMonths(selectedMonth_, months)));
}

// ---------------------------------------------------------------------------------------------------
// Drafts, month navigation and the sample book

bool LedgerViewModel::keepsOpenDraft()
{
    assertMainThread();
    if (!draft_)
        return false;
    Q_EMIT draftFocusRequested();
    return true;
}

void LedgerViewModel::newTransaction(TransactionEditorMode mode)
{
    assertMainThread();
    if (keepsOpenDraft())
        return;
    const Instant current = now_();
    const Instant date = monthStart(selectedMonth_) == monthStart(current) ? current : selectedMonth_;
    const bool severalAccounts = ledger_.accounts.size() >= 2;
    const std::string accountID
        = severalAccounts && selectedAccountID_ ? *selectedAccountID_ : std::string(Account::mainID);

    const auto firstCategory = [&](TransactionKind kind) {
        const std::vector<TransactionCategory> categories = ledger_.categories(kind);
        return categories.empty() ? std::string() : categories.front().id;
    };
    if (mode == TransactionEditorMode::transfer && severalAccounts) {
        TransactionDraft draft(TransactionKind::expense, date, std::string(TransactionCategory::transferID), accountID);
        for (const Account& account : ledger_.accounts) {
            if (account.id != accountID) {
                draft.transferToAccountID = account.id;
                break;
            }
        }
        setDraft(std::move(draft));
        return;
    }
    const TransactionKind kind
        = mode == TransactionEditorMode::income ? TransactionKind::income : TransactionKind::expense;
    setDraft(TransactionDraft(kind, date, firstCategory(kind), accountID));
}

void LedgerViewModel::editTransaction(const Uuid& id)
{
    assertMainThread();
    if (keepsOpenDraft())
        return;
    std::optional<Transaction> transaction = ledger_.transaction(id);
    if (!transaction)
        return;
    setDraft(TransactionDraft(*transaction, QLocale().name().toStdString()));
}

void LedgerViewModel::goToCurrentMonth()
{
    setSelectedMonth(monthStart(now_()));
}

void LedgerViewModel::startDemo()
{
    assertMainThread();
    if (!ledger_.transactions.empty())
        return;
    const std::vector<Transaction> sample = SampleData::makeSampleTransactions(12, now_(), calendar_, 2026);
    Ledger book;
    book.transactions = TransactionList(sample.begin(), sample.end());
    setLedger(std::move(book));
    setIsDemo(true);
    goToCurrentMonth();
}

void LedgerViewModel::exitDemo()
{
    assertMainThread();
    setIsDemo(false);
    setLedger(Ledger());
    loadLedger();
}

} // namespace orvanta
