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
#include "app/model/memo_cache.h"
#include "app/model/settings_store.h"
#include "app/model/sidebar_item.h"
#include "core/attachment.h"
#include "core/attachment_store.h"
#include "core/calendar.h"
#include "core/ledger.h"
#include "core/ledger_store.h"
#include "core/profile_store.h"
#include "core/recurring_rule.h"
#include "core/transaction.h"
#include "core/transaction_category.h"
#include "core/transaction_draft.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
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
    // returns. Without stores the model works on an empty book and saves nothing.
    LedgerViewModel(std::optional<LedgerStore> store, std::optional<AttachmentStore> attachmentStore,
        std::optional<ManagedProfile> profile, SettingsStore& defaults, Calendar calendar, Clock now = systemNow,
        QObject* parent = nullptr);
    // Waits for the writer: every save asked for has reached the disk when the model is gone.
    ~LedgerViewModel() override;

    // The book of `profile` (none: the user's own book) under the data folder `dataRoot`, which is
    // "Orvanta" in the user's data folder in production (defaultDataRoot()). Without a data folder the
    // model has no stores and says so in errorMessage.
    static std::unique_ptr<LedgerViewModel> makeDefault(const std::optional<ManagedProfile>& profile,
        std::optional<std::filesystem::path> dataRoot, SettingsStore& defaults, Calendar calendar,
        Clock now = systemNow);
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
    // Hands a snapshot of the book to the writer; nothing in demo mode, with saving off or without a store.
    void save();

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
    // the same figure with another key replaces the value.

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
    const std::vector<Transaction>& monthTransactions();
    // Every category (built-in, then custom) by id; the first of two with one id wins.
    const std::unordered_map<std::string, TransactionCategory>& categoriesByID();
    // The movement's category; also knows the transfer pseudo-category.
    std::optional<TransactionCategory> category(const Transaction& transaction);

    // Moves the shown month by a number of months (negative: back).
    void stepMonth(int months);

    // ---------------------------------------------------------------------------------------------
    // Drafts, month navigation and the sample book

    // Opens the editor on a new movement of that kind, dated now in the current month, otherwise at the
    // start of the month shown.
    void newTransaction(TransactionEditorMode mode);
    // Opens the editor on that movement; an unknown id does nothing.
    void editTransaction(const Uuid& id);
    void goToCurrentMonth();
    // Leaves the sample book and reads the real book from its file again.
    void exitDemo();

    // ---------------------------------------------------------------------------------------------
    // Settings-backed state, backups and notifications

    // The daily backup (or one now, with onlyIfDue false).
    void backUp(bool onlyIfDue);

Q_SIGNALS:
    void ledgerChanged();
    void ledgerRevisionChanged();
    void selectedMonthChanged();
    void isDemoChanged();
    void draftChanged();
    void errorMessageChanged();
    void canSaveChanged();
    void canRemoveAttachmentsChanged();
    void selectedAccountIDChanged();
    void sidebarSelectionChanged();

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

    // The memo road: the stored value when the key is equal, otherwise computed and stored.
    template <typename Key, typename Value, typename Compute>
    const Value& memoised(MemoSlot<Key, Value>& slot, const Key& key, Compute&& compute)
    {
        assertMainThread();
        if (const Value* value = slot.find(key))
            return *value;
        ++memoComputations_;
        return slot.store(key, compute());
    }

    // The first instant of the calendar month that contains `t`.
    Instant monthStart(Instant t) const { return calendar_.monthInterval(t).start; }

private:
    // ---------------------------------------------------------------------------------------------
    // Start-up and loading
    void startUp();
    void cleanUpAttachmentsAfterLoad();
    void assignLedger(Ledger ledger);
    void setIsDemo(bool value);
    void setCanSave(bool value);
    void setCanRemoveAttachments(bool value);
    // Hands a failure of the writer back to the main thread's errorMessage.
    DiskWriter::Report writerReport();

    // ---------------------------------------------------------------------------------------------
    // Steps of the start-up and of save that belong to the settings-backed state, backups and
    // notifications.
    void restoreSalaryReminder();
    void scheduleSalaryReminder();
    void restoreBackupFolder();
    void restoreAlertSettings();
    void notifyNewAlerts();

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
    MemoSlot<memo::AccountKey, Ledger> visibleLedgerMemo_;
    MemoSlot<memo::MonthKey, std::vector<Transaction>> monthTransactionsMemo_;
    MemoSlot<memo::RevisionKey, std::unordered_map<std::string, TransactionCategory>> categoriesByIDMemo_;
};

} // namespace orvanta
