#pragma once
// LedgerViewModel: the one object that holds an open book for the windows. Screens read its fields and
// memoised figures and change the book only through it. Every change is a core operation applied to a
// copy of the book; an error becomes the model's message and leaves the book as it was, otherwise the
// copy is stored (raising `ledgerRevision`) and handed to the background writer.
//
// Confined to the thread that made it (the main thread); debug builds assert it. Each observed field
// has its own change signal, emitted only when the value changes; the ledger's revision signal fires
// at every assignment of the book.
//
// The clock, the calendar, the stores and the settings are passed in, so the whole program can be
// driven without windows, on a temporary folder and a fixed clock.

#include "app/model/disk_writer.h"
#include "app/model/import_preview.h"
#include "app/model/import_session.h"
#include "app/model/latest_job.h"
#include "app/model/memo_cache.h"
#include "app/model/settings_store.h"
#include "app/model/sidebar_item.h"
#include "app/model/write_gate.h"
#include "core/accounts.h"
#include "core/asset.h"
#include "core/attachment.h"
#include "core/attachment_store.h"
#include "core/backup_store.h"
#include "core/budget_status.h"
#include "core/calendar.h"
#include "core/exchange_rates.h"
#include "core/ledger.h"
#include "core/ledger_store.h"
#include "core/loan.h"
#include "core/month_forecast.h"
#include "core/net_worth.h"
#include "core/period_reports.h"
#include "core/profile_store.h"
#include "core/recurring_rule.h"
#include "core/salary_reminder.h"
#include "core/saved_search.h"
#include "core/savings_goal.h"
#include "core/scenarios.h"
#include "core/search.h"
#include "core/smart_alerts.h"
#include "core/statement_merge.h"
#include "core/subscriptions.h"
#include "core/transaction.h"
#include "core/transaction_category.h"
#include "core/transaction_draft.h"
#include "core/unemployment_period.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QThread>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace orvanta {

// The movement editor's three kinds, in this order; a transfer is an expense with a destination.
enum class TransactionEditorMode { expense, income, transfer };

class LedgerViewModel : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<Instant()>;
    // The system's current time.
    static Instant systemNow();

    // ---------------------------------------------------------------------------------------------
    // Construction and start-up

    // Runs the whole start-up sequence (load, then the steps that work on the loaded book) before it
    // returns. Without stores the model works on an empty book and saves nothing. `writeGate` is asked
    // before anything is written into the data folder (empty: always).
    LedgerViewModel(std::optional<LedgerStore> store, std::optional<AttachmentStore> attachmentStore,
        std::optional<ManagedProfile> profile, SettingsStore& defaults, Calendar calendar, Clock now = systemNow,
        WriteGate writeGate = {}, QObject* parent = nullptr);
    // Waits for the writer: every save asked for has reached the disk when the model is gone.
    ~LedgerViewModel() override;

    // The book of `profile` (none: the user's own book) under the data folder `dataRoot`, which is
    // "Orvanta" in the user's data folder in production (defaultDataRoot()). Without a data folder the
    // model has no stores and says so in errorMessage.
    static std::unique_ptr<LedgerViewModel> makeDefault(const std::optional<ManagedProfile>& profile,
        std::optional<std::filesystem::path> dataRoot, SettingsStore& defaults, Calendar calendar,
        Clock now = systemNow, WriteGate writeGate = {});
    // $XDG_DATA_HOME/Orvanta (or ~/.local/share/Orvanta); none when the user's data folder cannot be made.
    static std::optional<std::filesystem::path> defaultDataRoot();

    // Reads the book's file again after the writer's queue has run (a write in flight lands first).
    void loadLedger();

    // The short version, a blank and the build in parentheses; "?" stands for a missing part.
    static QString versionText(const QString& shortVersion, const QString& build);

    // ---------------------------------------------------------------------------------------------
    // Model state

    const Ledger& ledger() const { return ledger_; }
    // Every assignment raises ledgerRevision, even of an equal book; ledgerChanged only when it differs.
    void setLedger(Ledger ledger);
    std::int64_t ledgerRevision() const { return ledgerRevision_; }

    // The first instant of the month the month views show.
    Instant selectedMonth() const { return selectedMonth_; }
    void setSelectedMonth(Instant month);
    bool isDemo() const { return isDemo_; }
    // The movement being edited; while present the main window shows the editor. Assigning none also
    // forgets the files copied for it (the next clean-up may remove them).
    const std::optional<TransactionDraft>& draft() const { return draft_; }
    void setDraft(std::optional<TransactionDraft> draft);
    // The text the main window shows in its alert; it sets none when the alert closes.
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::optional<QString> message);
    // Shows `message` in the same alert, after a message still waiting there.
    void addErrorMessage(const QString& message);

    const Calendar& calendar() const { return calendar_; }
    const QString& version() const { return version_; }
    const std::optional<LedgerStore>& store() const { return store_; }
    const std::optional<AttachmentStore>& attachmentStore() const { return attachmentStore_; }
    SettingsStore& defaults() const { return defaults_; }
    // The model's clock.
    Instant now() const { return now_(); }
    // False after a load whose file must not be overwritten; nothing is saved then.
    bool canSave() const { return canSave_; }
    // False after any failed load; no attachment file is removed then.
    bool canRemoveAttachments() const { return canRemoveAttachments_; }
    DiskWriter& disk() const { return *disk_; }
    // Files copied for the open draft that no movement names yet; every clean-up keeps them.
    const std::vector<Attachment>& unsavedAttachments() const { return unsavedAttachments_; }
    // The managed profile whose book this is; none for the user's own book.
    const std::optional<ManagedProfile>& profile() const { return profile_; }

    // The account filter of the month views.
    const std::optional<std::string>& selectedAccountID() const { return selectedAccountID_; }
    void setSelectedAccountID(std::optional<std::string> accountID);
    // The page the main window shows; none counts as the movements page.
    const std::optional<SidebarItem>& sidebarSelection() const { return sidebarSelection_; }
    void setSidebarSelection(std::optional<SidebarItem> item);

    // The attachment store, unless in demo mode or after a load that switched saving or removal off.
    std::optional<AttachmentStore> attachmentStoreForCleanup() const;

    // ---------------------------------------------------------------------------------------------
    // Changing and saving the book

    // The change road: runs `rule` on a copy of the book. When it throws a core error, returns the
    // error's message and changes nothing; otherwise stores the copy and saves.
    std::optional<QString> attemptChange(const std::function<void(Ledger&)>& rule);
    // The same for a rule that cannot fail.
    void applyChange(const std::function<void(Ledger&)>& rule);

    // Saves the editor's draft as a new movement (with a recurring rule when `repeating` is given) or
    // over the stored one. A draft without a valid amount does nothing; a core error goes to
    // errorMessage and leaves the editor open.
    void saveDraft(const TransactionDraft& draft, std::optional<RecurringRule::Frequency> repeating);
    // Removes the movements with these ids (unknown ids change nothing), then saves once.
    void deleteTransactions(const std::set<Uuid>& ids);
    // Hands a snapshot of the book to the writer; nothing in demo mode or without a store. With saving
    // off, or while the data folder takes no writes from this window, the change is not written and
    // errorMessage says so, as for a failed write.
    void save();
    // The data folder takes writes from this window now (it took the folder's lock): a change held back
    // meanwhile is saved.
    void folderTakesWrites();
    // Before the book is left (a quit, a relaunch, another book opened): waits for the writer and, when
    // its last write failed, tries once more with the book as it is now. Answers the failure's message
    // while the book is still not on disk (always, after a change made with saving off); nothing once it is.
    std::optional<QString> saveBeforeLeaving();

    struct AttachmentImport {
        std::vector<Attachment> attachments;
        // The failures, one a line; none when every file was copied.
        std::optional<QString> message;
    };
    // Copies files into the attachments folder for the open draft.
    AttachmentImport importAttachments(const std::vector<std::filesystem::path>& files);

    // Posts the movements of recurring rules that have fallen due; assigns and saves only when at least
    // one was made. Nothing in demo mode.
    void applyDueRecurring();

    // ---------------------------------------------------------------------------------------------
    // Memo cache and month views
    //
    // Memoised figures return references into the cache: read them at once, since the next read of
    // the same figure with another key replaces the value. What must outlive that (a list model's rows)
    // takes the figure's snapshot instead: the same rows, never changed, for as long as it is held.

    // The account filter: selectedAccountID when the book has at least two accounts, otherwise none.
    std::optional<std::string> effectiveAccountFilter() const;
    memo::MonthKey monthMemoKey() const;
    // The calendar month that contains selectedMonth.
    DateInterval monthInterval() const;
    // The clock's minute, for figures that depend on the time.
    memo::Minute currentMinute() const { return memo::minuteOf(now_()); }
    // How many times a memoised figure was computed (a miss of the cache).
    std::uint64_t memoComputations() const { return memoComputations_; }

    // The book seen through the account filter.
    const Ledger& visibleLedger();
    // The movements of the shown month in the visible book, latest first.
    const std::vector<Transaction>& monthTransactions() { return *monthTransactionsSnapshot(); }
    Snapshot<std::vector<Transaction>> monthTransactionsSnapshot();
    // Every category (built-in, then custom) by id; the first of two with one id wins.
    const std::unordered_map<std::string, TransactionCategory>& categoriesByID();
    // The movement's category, also the transfer pseudo-category; none for an id no category has. The
    // pointer is into the cache: valid until the book is assigned again.
    const TransactionCategory* category(const Transaction& transaction);

    // Moves the shown month by a number of months (negative: back).
    void stepMonth(int months);

    // ---------------------------------------------------------------------------------------------
    // Drafts, month navigation and the sample book

    // The openers below keep a draft that is already open (its typed input would be lost) and ask for
    // the open editor to be brought forward instead (draftFocusRequested).

    // Opens the editor on a new movement of that kind, dated now in the current month, otherwise at the
    // start of the month shown.
    void newTransaction(TransactionEditorMode mode);
    // Opens the editor on that movement; an unknown id does nothing.
    void editTransaction(const Uuid& id);
    void goToCurrentMonth();
    // Shows twelve months of sample movements in place of an empty book; nothing is saved meanwhile.
    // A book with movements stays as it is.
    void startDemo();
    // Leaves the sample book and reads the real book from its file again.
    void exitDemo();

    // ---------------------------------------------------------------------------------------------
    // Settings-backed state and notifications
    //
    // Kept in the settings, one set for every book. The salary reminder, its banner and the alert
    // notifications serve the user's own book only, and only while it has a store.

    // Every assignment, also of an equal value, stores the reminder and schedules it again.
    const SalaryReminder& salaryReminder() const { return salaryReminder_; }
    void setSalaryReminder(SalaryReminder reminder);
    // The start of the day on which the salary banner was put off.
    const std::optional<Instant>& salaryPostponedDay() const { return salaryPostponedDay_; }
    void setSalaryPostponedDay(std::optional<Instant> day);
    // Whether new smart alerts are notified (at the next save or start); every assignment stores it.
    bool alertNotifications() const { return alertNotifications_; }
    void setAlertNotifications(bool enabled);

    // The salary banner: own book, not put off today, reminder on and its day reached, no salary this
    // month, not out of work.
    bool isSalaryDue() const;
    // Hides the banner for the rest of today.
    void postponeSalaryReminder();
    // Opens the editor on a new salary, filled from the last one (an open draft is kept, as above).
    void recordSalary();
    // Then posts the recurring movements that fall due (salaries wait while out of work).
    std::optional<QString> saveUnemploymentPeriod(const UnemploymentPeriod& period);
    void deleteUnemploymentPeriod(const Uuid& id);

    // ---------------------------------------------------------------------------------------------
    // Backups
    //
    // One backup folder serves every book; the own book's backups have no owner, a managed profile's
    // carry its id. Failures go to backupError, never to errorMessage.

    // The folder the user chose; none: "Backup" in the data folder.
    const std::optional<std::filesystem::path>& customBackupFolder() const { return customBackupFolder_; }
    void setCustomBackupFolder(std::optional<std::filesystem::path> folder);
    // The chosen folder, else the default one; none without a data folder.
    std::optional<std::filesystem::path> effectiveBackupFolder() const;
    // This book's backups in the folder in use, newest first.
    const std::vector<BackupInfo>& backups() const { return backups_; }
    // The last failed backup or restore, or a folder that cannot be used.
    const std::optional<QString>& backupError() const { return backupError_; }

    // Uses a folder the user picked (absolute, existing, writable) from now on and backs up there.
    void setBackupFolder(const std::filesystem::path& folder);
    // Forgets the chosen folder and lists the default one.
    void useDefaultBackupFolder();
    void refreshBackups();
    // The daily backup when due (or one now, with onlyIfDue false), on the writer's queue; the list
    // and the error follow once it has run.
    void backUp(bool onlyIfDue);
    // Waits for the writer, makes a safety backup, puts the backup in place of the book's files and
    // reads the book again. A restore that fails at any step says why in backupError and leaves the
    // book, and any save it still owes its file, as they were.
    void restoreBackup(const BackupInfo& backup);

    // ---------------------------------------------------------------------------------------------
    // Derived figures for the screens
    //
    // Memoised like the month views: read the returned references at once.

    // Every account's balance counting every movement, future-dated ones included; whole book.
    const BalanceDictionary& accountBalances();
    // Accounts, assets and debts at the clock's time; whole book.
    const NetWorth& netWorth();
    // Twelve points, oldest first: the end of each of the eleven months before this one, then now.
    const std::vector<NetWorthPoint>& netWorthTrend();
    // The what-if changes of the scenarios page; never saved, so they last while this model lives.
    const std::vector<ScenarioAdjustment>& scenarioAdjustments() const { return scenarioAdjustments_; }
    void setScenarioAdjustments(std::vector<ScenarioAdjustment> adjustments);
    // The book's average month with and without scenarioAdjustments, projected over the coming year.
    const ScenarioResult& scenarioResult();
    // Subscriptions found among the expenses at the clock's time; whole book.
    const std::vector<DetectedSubscription>& subscriptions();
    // The smart alerts of the enabled kinds, dismissed ones left out; none while the sample book is shown.
    const std::vector<SmartAlert>& alerts();
    // Which kinds of smart alert are computed.
    const AlertSettings& alertSettings() const { return alertSettings_; }
    void setAlertSettings(AlertSettings settings);
    // The shown month over the book seen through the account filter.
    const std::vector<BudgetStatus>& monthBudgets();
    const PeriodTotals& monthTotals();
    const std::vector<CategoryTotal>& monthExpensesByCategory();
    // The twelve months that end with the shown one, oldest first.
    const std::vector<MonthTotals>& trend();
    // None when the month before the shown one holds no visible movement.
    const std::optional<PeriodTotals>& previousMonthTotals();
    // The forecast of the month in progress; none while another month is shown.
    std::optional<MonthForecast> forecast();
    // The category's expenses in the shown month; zero when it has none.
    Decimal spentInMonth(std::string_view categoryID);
    // The months of the trend that overlap a period out of work.
    std::set<Instant> unemploymentMonths();
    // "Marzo 2026": the shown month's full name and year, each word capitalised.
    QString monthTitle() const;
    // "febbraio": the full name of the month before the shown one.
    QString previousMonthTitle() const;

    // ---------------------------------------------------------------------------------------------
    // Feature operations
    //
    // Operations that answer a message answer none on success; otherwise the book is unchanged. Every
    // success stores the changed copy (the revision rises, also for an equal book) and saves.

    // Clears the account filter first when it names the account, also when the core then refuses.
    std::optional<QString> deleteAccount(const std::string& id);
    // Then posts the movements that have fallen due.
    std::optional<QString> saveRecurring(const RecurringRule& rule);
    void deleteRecurring(const Uuid& id);
    std::optional<QString> saveRule(const CategoryRule& rule);
    void deleteRule(const Uuid& id);
    void moveRule(const Uuid& id, long long offset);
    // How many movements the rules re-categorised; stores and saves also for none.
    std::size_t applyRules();
    std::optional<QString> addCustomCategory(const std::string& name, const std::string& symbol, TransactionKind kind);
    std::optional<QString> renameCustomCategory(
        const std::string& id, const std::string& name, const std::string& symbol);
    std::optional<QString> deleteCustomCategory(const std::string& id);
    // Blank text removes the budget; text that is no amount is refused without touching the book.
    std::optional<QString> setBudget(const std::string& text, const std::string& categoryID);
    // Editing a goal keeps the contributions stored with it.
    std::optional<QString> saveGoal(const SavingsGoal& goal);
    void deleteGoal(const Uuid& id);
    void deleteContribution(const Uuid& id, const Uuid& goalID);
    // The saved search keeps its place when its id is already in the book.
    std::optional<QString> saveSearch(const SavedSearch& search);
    // The sidebar leaves the saved search's page for the search page first.
    void deleteSavedSearch(const Uuid& id);
    // Then posts the movements that have fallen due.
    std::optional<QString> makeRecurring(const DetectedSubscription& subscription);
    void ignoreSubscription(const std::string& key);
    void restoreIgnoredSubscriptions();
    // The alert is not reported again.
    void dismissAlert(const std::string& id);
    // With `createRecurring` the instalments become a recurring expense, and those already due are
    // posted at once.
    std::optional<QString> saveLoan(const Loan& loan, bool createRecurring);
    // The loan's recurring rule goes too; the instalments it posted stay.
    void deleteLoan(const Uuid& id);
    std::optional<QString> saveAsset(const Asset& asset);
    void deleteAsset(const Uuid& id);
    // A value that is no amount is refused without touching the book; the valuation is dated at noon
    // of the given day.
    std::optional<QString> addValuation(const std::string& text, Instant date, const Uuid& assetID);
    std::optional<QString> addPerson(const std::string& name);
    // Their entries and shares go too; the movements stay.
    void deletePerson(const Uuid& id);
    void deleteSharedEntry(const Uuid& id);
    // One new movement dated now on the filter's account (the main account without one).
    std::optional<QString> quickAdd(
        TransactionKind kind, const std::string& amountText, const std::string& categoryID, const std::string& note);

    // ---------------------------------------------------------------------------------------------
    // Search and the movements page

    // The movements of the whole book that the filter matches now, newest first; memoised per
    // revision, filter and the period the filter means now.
    const FoundTransactions& search(const TransactionFilter& filter) { return *searchSnapshot(filter); }
    Snapshot<FoundTransactions> searchSnapshot(const TransactionFilter& filter);
    // The memoised search for the filter when the memo holds it for this revision and period; none
    // otherwise, and nothing is searched.
    Snapshot<FoundTransactions> memoisedSearch(const TransactionFilter& filter) const;
    // Keeps a search made elsewhere (a worker) over the book of `revision` at the time `at`: later reads
    // of the same filter take it while the book and the period stay. Dropped when the book moved on.
    void keepSearch(
        std::int64_t revision, const TransactionFilter& filter, Instant at, Snapshot<FoundTransactions> found);
    // The shown month's budgets whose spending is above the budget, in their order.
    std::vector<BudgetStatus> overBudgetStatuses();
    // "Conto → Carta": the names of a transfer's two accounts; a missing account reads empty.
    QString accountCaption(const Transaction& transaction) const;
    // The category with that id: built-in, custom, or the transfer category.
    std::optional<TransactionCategory> category(std::string_view id) const;

    // ---------------------------------------------------------------------------------------------
    // Import and export

    using ImportSession = orvanta::ImportSession;
    using ExportRequest = orvanta::ExportRequest;

    // The file chooser for a bank statement is shown.
    bool isChoosingImportFile() const { return isChoosingImportFile_; }
    void setIsChoosingImportFile(bool value);
    // The statement being imported; present while the import sheet is shown.
    const std::optional<ImportSession>& importSession() const { return importSession_; }
    void setImportSession(std::optional<ImportSession> session);
    // The pending export; present while the save panel is shown.
    const std::optional<ExportRequest>& exportRequest() const { return exportRequest_; }
    void setExportRequest(std::optional<ExportRequest> request);

    // Does nothing while an import session is open, so its sheet keeps what was set there.
    void chooseImportFile();
    // Reads the chosen statement on a worker thread into a new import session, or says in errorMessage
    // why not; the outcome arrives later on the main thread. A second call drops the read in flight.
    void beginImport(const std::filesystem::path& file);
    // A statement is being read: from beginImport until its session opens, its message is set or it is
    // cancelled.
    bool isReadingStatement() const { return isReadingStatement_; }
    // Drops the read in flight: no session opens and nothing is said.
    void cancelStatementRead();
    // The movements with the book's categorisation rules applied and the account set (the main
    // account in a book of one account); same count and order; nothing is stored.
    std::vector<Transaction> previewImport(std::vector<Transaction> movements, const std::string& accountID) const;
    // Merges the movements (pairing transfers only with two accounts or more), shows the month of the
    // latest of them and saves; the core's counts.
    ImportResult commitImport(const std::vector<Transaction>& movements, bool pairTransfers);
    // Above this many movements the import sheet merges in the background.
    static constexpr std::size_t backgroundMergeThreshold = 10'000;
    // commitImport on a worker over a copy of the book. The merged copy is stored on the main thread
    // only when the book has not changed meanwhile; otherwise the movements are merged again over the
    // book as it is then. `answer` gets the counts on the main thread once the book is stored.
    void commitImportInBackground(
        std::vector<Transaction> movements, bool pairTransfers, std::function<void(ImportResult)> answer);
    // The same over movements the caller keeps (the sheet's preview): shared, never copied; the model's
    // hold on them is dropped off the main thread.
    void commitImportInBackground(std::shared_ptr<const std::vector<Transaction>> movements, bool pairTransfers,
        std::function<void(ImportResult)> answer);
    // A background merge has started and its result is not stored yet.
    bool isMergingImport() const { return isMergingImport_; }
    // Drops the background merge: the book stays as it is and no answer comes.
    void cancelImportMerge();
    // The shown month's movements (through the account filter) or the whole book.
    void exportCSV(bool monthOnly);
    // The given movements, under "Orvanta " and the title.
    void exportSearchCSV(const FoundTransactions& movements, const std::string& title);

    // ---------------------------------------------------------------------------------------------
    // Exchange-rate lookups

    // The reference rates downloaded in this run; never saved.
    const std::optional<ExchangeRates>& exchangeRates() const { return exchangeRates_; }
    void setExchangeRates(std::optional<ExchangeRates> rates);
    // Fetches the reference-rate feed on a worker thread; throws on failure. The token is stopped when
    // the application quits or the model goes, and the fetch should then end at once.
    using RateFetch = std::function<ExchangeRates(std::stop_token)>;
    // Tests hand a fake feed here; the default downloads it.
    void setRateFetch(RateFetch fetch);
    // Units of the currency per euro on the date (or up to seven days before), from the rates held or,
    // when they do not cover it, from a new download; none when there is no such rate or the download
    // failed. The answer comes later on the main thread, never during the call. It is dropped when the
    // model or the receiver is gone by then, or when the receiver has asked again since.
    void referenceRate(const std::string& currency, Instant date, QObject* receiver,
        std::function<void(std::optional<Decimal>)> answer);

Q_SIGNALS:
    void ledgerChanged();
    void ledgerRevisionChanged();
    void selectedMonthChanged();
    void isDemoChanged();
    void draftChanged();
    // An opener found the editor already open on a draft: the window brings the editor forward.
    void draftFocusRequested();
    void errorMessageChanged();
    void canSaveChanged();
    void canRemoveAttachmentsChanged();
    void selectedAccountIDChanged();
    void sidebarSelectionChanged();
    void salaryReminderChanged();
    void salaryPostponedDayChanged();
    void alertNotificationsChanged();
    void isChoosingImportFileChanged();
    void importSessionChanged();
    void isReadingStatementChanged();
    void isMergingImportChanged();
    void exportRequestChanged();
    void exchangeRatesChanged();
    void customBackupFolderChanged();
    void backupsChanged();
    void backupErrorChanged();
    void alertSettingsChanged();
    void scenarioAdjustmentsChanged();

protected:
    void assertMainThread() const
    {
        Q_ASSERT_X(QThread::currentThread() == thread(), "LedgerViewModel", "used outside the main thread");
    }

    // The one rule for observed fields: store the value; tell observers only when it differs.
    template <typename T> bool assignField(T& field, T value, void (LedgerViewModel::*changed)())
    {
        assertMainThread();
        const bool differs = !(field == value);
        field = std::move(value);
        if (differs)
            Q_EMIT(this->*changed)();
        return differs;
    }

    // The memo road: the stored snapshot when the key is equal, otherwise computed and stored.
    template <typename Key, typename Value, std::size_t Capacity, typename Compute>
    const Snapshot<Value>& memoised(MemoSlot<Key, Value, Capacity>& slot, const Key& key, Compute&& compute)
    {
        assertMainThread();
        if (const Snapshot<Value>* value = slot.find(key))
            return *value;
        ++memoComputations_;
        return slot.store(key, compute());
    }

    // True (and the editor asked forward) while a draft is open, so an opener leaves it alone.
    bool keepsOpenDraft();

    // The first instant of the calendar month that contains `t`.
    Instant monthStart(Instant t) const { return calendar_.monthInterval(t).start; }

private:
    // ---------------------------------------------------------------------------------------------
    // Start-up and loading
    void startUp();
    void cleanUpAttachmentsAfterLoad();
    // A file that must not be written over: the book stays as it is, saving and the clean-up stop.
    void refuseToSave(const QString& reason);
    // Saving goes off for the life of the model; `reason` is what each later change is told.
    void stopSaving(const QString& reason);
    // A file that does not load: moved aside so the next change starts a fresh one.
    void moveAsideDamagedFile();
    void assignLedger(Ledger ledger);
    void setIsDemo(bool value);
    void setCanSave(bool value);
    void setCanRemoveAttachments(bool value);
    // Hands a failure of the writer back to the main thread's errorMessage.
    DiskWriter::Report writerReport();
    // Whether the data folder takes no writes of the book from this window now: the change stays in
    // memory and heldBackChange_ says why. Else nothing is held back any more.
    bool holdBackChange();

    // ---------------------------------------------------------------------------------------------
    // Steps of the start-up and of save that belong to the settings-backed state, backups and
    // notifications.
    void restoreSalaryReminder();
    void scheduleSalaryReminder();
    void restoreBackupFolder();
    void restoreAlertSettings();
    void notifyNewAlerts();
    void persistSalaryReminder();
    void persistAlertSettings();
    SalaryReminder salaryReminder_;
    std::optional<Instant> salaryPostponedDay_;
    bool alertNotifications_ = false;

    // ---------------------------------------------------------------------------------------------
    // Backups
    std::optional<std::filesystem::path> dataRoot() const;
    std::optional<std::filesystem::path> defaultBackupFolder() const;
    // The message that refuses `folder` for backups because it lies in a book's attachments.
    std::optional<QString> backupFolderRefusal(const std::filesystem::path& folder) const;
    std::optional<Uuid> backupOwnerID() const;
    void setBackups(std::vector<BackupInfo> backups);
    void setBackupError(std::optional<QString> text);
    // Runs the action with a store on the folder in use (unless it cannot be used), then lists it.
    // Answers the action's answer; false when it did not run.
    bool withBackupStore(const std::function<bool(const BackupStore&)>& action);
    std::optional<std::filesystem::path> customBackupFolder_;
    std::vector<BackupInfo> backups_;
    std::optional<QString> backupError_;

    // ---------------------------------------------------------------------------------------------
    // Model state
    Ledger ledger_;
    Instant selectedMonth_ {};
    bool isDemo_ = false;
    std::optional<TransactionDraft> draft_;
    std::optional<QString> errorMessage_;
    Calendar calendar_;
    QString version_;
    std::optional<LedgerStore> store_;
    std::optional<AttachmentStore> attachmentStore_;
    SettingsStore& defaults_;
    Clock now_;
    bool canSave_ = true;
    // Why saving is off, and what a change made since then was told: the book differs from its file.
    std::optional<QString> saveRefusal_;
    std::optional<QString> unwrittenChange_;
    WriteGate writeGate_;
    // What the last change held back by the gate was told: it is still to be written.
    std::optional<QString> heldBackChange_;
    bool canRemoveAttachments_ = true;
    std::unique_ptr<DiskWriter> disk_;
    std::vector<Attachment> unsavedAttachments_;
    std::optional<ManagedProfile> profile_;
    std::int64_t ledgerRevision_ = 0;
    std::optional<std::string> selectedAccountID_;
    std::optional<SidebarItem> sidebarSelection_ = SidebarItem(SidebarItem::Page::transactions);

    // ---------------------------------------------------------------------------------------------
    // Memo cache
    std::uint64_t memoComputations_ = 0;
    // The account filters whose month figures stay memoised side by side (no filter and a few accounts).
    static constexpr std::size_t accountMemoEntries = 4;
    MemoSlot<memo::AccountKey, Ledger> visibleLedgerMemo_;
    MemoSlot<memo::MonthKey, std::vector<Transaction>, accountMemoEntries> monthTransactionsMemo_;
    MemoSlot<memo::RevisionKey, std::unordered_map<std::string, TransactionCategory>> categoriesByIDMemo_;
    // The categories the book knows beyond its own (the transfer pseudo-category), as category() found them.
    MemoTable<memo::RevisionKey, std::unordered_map<std::string, std::optional<TransactionCategory>>>
        otherCategoriesMemo_;
    // The category of each row of a month's snapshot, by position, as the lookup by id found it: the page
    // asks for every row at every repaint, and the lookup by id cost most of a warm read. The snapshot is
    // held, so no other movement can sit at its rows' addresses.
    struct MonthRowCategories {
        memo::Revision revision = -1;
        Snapshot<std::vector<Transaction>> rows;
        std::vector<const TransactionCategory*> categories;
        std::vector<bool> known;
    };
    MonthRowCategories monthRowCategories_;
    const TransactionCategory* categoryByID(const Transaction& transaction);
    // The month title with the month and the locale it was formatted for: the formatter is costly and
    // the title is read at every repaint.
    struct MonthTitle {
        Instant month;
        std::string locale;
        QString text;
    };
    mutable std::optional<MonthTitle> monthTitleMemo_;

    // ---------------------------------------------------------------------------------------------
    // Derived figures, feature operations, import and export, exchange rates
    // A search reads the clock only through the filter's period, so the period found is the key, not the
    // minute: the answer stays while the period does.
    using SearchKey = std::tuple<memo::Revision, TransactionFilter, std::optional<DateInterval>>;
    SearchKey searchKey(memo::Revision revision, const TransactionFilter& filter, Instant at) const;
    using MinuteKey = std::tuple<memo::Revision, memo::Minute>;
    using AccountMinuteKey = std::tuple<memo::Revision, memo::AccountFilter, memo::Minute>;

    // The change road, then the movements of rules that have fallen due.
    std::optional<QString> attemptRecurringChange(const std::function<void(Ledger&)>& rule);
    void presentExport(ExportRequest request);
    void finishStatementRead(const std::string& fileName, std::variant<CSVRecords, StatementReadFailure> read);
    void setIsReadingStatement(bool value);
    void setIsMergingImport(bool value);
    // What commitImport does once the merge is done: the month of the latest movement, then save.
    void showImportedMonthAndSave(std::optional<Instant> latest);
    void mergeInBackground(std::shared_ptr<const std::vector<Transaction>> movements, bool pairTransfers,
        std::function<void(ImportResult)> answer);

    MemoSlot<memo::RevisionKey, BalanceDictionary> accountBalancesMemo_;
    MemoSlot<MinuteKey, NetWorth> netWorthMemo_;
    MemoSlot<MinuteKey, std::vector<NetWorthPoint>> netWorthTrendMemo_;
    // The trend's accounts part reads every movement; a change to the assets or loans leaves it as it
    // was. Its key holds the movements it read, compared by their shared blocks, not their contents.
    struct MovementsWorthKey {
        TransactionList transactions;
        std::vector<Account> accounts;
        memo::Minute minute = 0;
        bool operator==(const MovementsWorthKey& other) const
        {
            return minute == other.minute && transactions.sharesStorageWith(other.transactions)
                && accounts == other.accounts;
        }
    };
    MemoSlot<MovementsWorthKey, std::vector<NetWorthPoint>> accountsTrendMemo_;
    std::vector<ScenarioAdjustment> scenarioAdjustments_;
    MemoSlot<std::tuple<memo::Revision, std::vector<ScenarioAdjustment>, memo::Minute>, ScenarioResult>
        scenarioResultMemo_;
    MemoSlot<MinuteKey, std::vector<DetectedSubscription>> subscriptionsMemo_;
    MemoSlot<std::tuple<memo::Revision, memo::Minute, AlertSettings>, std::vector<SmartAlert>> alertsMemo_;
    AlertSettings alertSettings_;
    MemoSlot<memo::MonthKey, std::vector<BudgetStatus>, accountMemoEntries> monthBudgetsMemo_;
    MemoSlot<memo::MonthKey, PeriodTotals, accountMemoEntries> monthTotalsMemo_;
    MemoSlot<memo::MonthKey, std::vector<CategoryTotal>, accountMemoEntries> monthExpensesByCategoryMemo_;
    MemoSlot<memo::MonthKey, std::vector<MonthTotals>, accountMemoEntries> trendMemo_;
    MemoSlot<memo::MonthKey, std::optional<PeriodTotals>, accountMemoEntries> previousMonthTotalsMemo_;
    MemoSlot<AccountMinuteKey, MonthForecast, accountMemoEntries> forecastMemo_;
    MemoSlot<SearchKey, FoundTransactions> searchMemo_;

    bool isChoosingImportFile_ = false;
    std::optional<ImportSession> importSession_;
    std::optional<ExportRequest> exportRequest_;
    bool isReadingStatement_ = false;
    bool isMergingImport_ = false;
    // Children: they stop their workers and wait for them when the model goes.
    LatestJob* statementRead_ = new LatestJob(this);
    LatestJob* importMerge_ = new LatestJob(this);

    std::optional<ExchangeRates> exchangeRates_;
    RateFetch rateFetch_ = [](std::stop_token stop) {
        RateFeedRequest request;
        request.stop = std::move(stop);
        return ExchangeRates::downloadNow(request);
    };
    // Stopped at quit and with the model: downloads in flight end at once and answer nothing.
    std::stop_source transfers_;
    std::uint64_t rateRequests_ = 0;
    QHash<QObject*, std::uint64_t> latestRateRequest_;
    // Worker threads find the model through this; it dies with the model.
    std::shared_ptr<LedgerViewModel*> lifeToken_ = std::make_shared<LedgerViewModel*>(this);
};

} // namespace orvanta
