// Every field and operation of the model that the screens call exists with the arguments they pass:
// checked when this file compiles.

#include "app/model/ledger_view_model.h"
#include "app/model/salary_notifier.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The movements, organisation, analysis, planning, wealth and insight screens.
template <typename Model>
concept ServesTheScreens = requires(Model& m, const Model& c, const Transaction& t, const TransactionFilter& f,
    const std::vector<Transaction>& list, const std::filesystem::path& p, QObject* receiver)
{
    // The book and its state.
    c.ledger();
    // The operands in this block are only type-checked, never run, so an empty Ledger, a default
    // Uuid or a default Instant needs no meaning. They do fix that each parameter accepts a
    // temporary.
    m.setLedger(Ledger());
    // A call through c compiles only while the member is const. A call through m asks less: it
    // just has to work on a non-const model.
    c.ledgerRevision();
    c.calendar();
    c.selectedMonth();
    m.setSelectedMonth(Instant());
    c.selectedAccountID();
    m.setSelectedAccountID(std::optional<std::string>());
    c.sidebarSelection();
    m.setSidebarSelection(std::optional<SidebarItem>());
    c.isDemo();
    c.draft();
    m.setDraft(std::optional<TransactionDraft>());
    c.errorMessage();
    m.setErrorMessage(std::optional<QString>());
    c.attachmentStore();
    c.defaults();
    c.profile();
    c.unsavedAttachments();
    c.version();
    m.save();

    // Figures.
    m.accountBalances();
    m.subscriptions();
    m.alerts();
    c.alertSettings();
    m.setAlertSettings(AlertSettings());
    m.dismissAlert(std::string());
    m.monthBudgets();
    m.monthTotals();
    m.monthExpensesByCategory();
    m.trend();
    m.previousMonthTotals();
    m.forecast();
    m.spentInMonth(std::string_view());
    m.unemploymentMonths();
    m.netWorth();
    m.netWorthTrend();
    c.scenarioAdjustments();
    m.setScenarioAdjustments(std::vector<ScenarioAdjustment>());
    m.scenarioResult();
    c.monthTitle();
    c.previousMonthTitle();
    m.monthTransactions();
    // The filter f is a const reference, so search must accept a filter it cannot modify, though
    // search itself need not be const.
    m.search(f);
    m.overBudgetStatuses();
    c.accountCaption(t);
    m.category(t);
    // The name category is asked for twice, with a movement on a non-const model and with a
    // std::string_view on a const one, so both forms must stay callable.
    c.category(std::string_view());

    // Operations.
    {
        // The braces with the arrow pin the return type exactly. An operation answering a plain
        // QString, or a reference to an optional, fails here, while the bare calls around it
        // accept whatever type comes back.
        m.deleteAccount(std::string())
        } -> std::same_as<std::optional<QString>>;
    {
        m.saveRecurring(RecurringRule())
        } -> std::same_as<std::optional<QString>>;
    m.deleteRecurring(Uuid());
    {
        m.saveRule(CategoryRule())
        } -> std::same_as<std::optional<QString>>;
    m.deleteRule(Uuid());
    m.moveRule(Uuid(), 1);
    {
        // std::size_t must match exactly too, so changing the count to int stops the build even
        // though callers could convert it.
        m.applyRules()
        } -> std::same_as<std::size_t>;
    {
        m.addCustomCategory(std::string(), std::string(), TransactionKind::expense)
        } -> std::same_as<std::optional<QString>>;
    {
        m.renameCustomCategory(std::string(), std::string(), std::string())
        } -> std::same_as<std::optional<QString>>;
    {
        m.deleteCustomCategory(std::string())
        } -> std::same_as<std::optional<QString>>;
    {
        m.setBudget(std::string(), std::string())
        } -> std::same_as<std::optional<QString>>;
    {
        m.saveSearch(SavedSearch())
        } -> std::same_as<std::optional<QString>>;
    m.deleteSavedSearch(Uuid());
    {
        m.makeRecurring(DetectedSubscription())
        } -> std::same_as<std::optional<QString>>;
    m.ignoreSubscription(std::string());
    m.restoreIgnoredSubscriptions();
    {
        m.quickAdd(TransactionKind::expense, std::string(), std::string(), std::string())
        } -> std::same_as<std::optional<QString>>;
    {
        m.saveGoal(SavingsGoal())
        } -> std::same_as<std::optional<QString>>;
    m.deleteGoal(Uuid());
    m.deleteContribution(Uuid(), Uuid());
    {
        m.saveLoan(Loan(), true)
        } -> std::same_as<std::optional<QString>>;
    m.deleteLoan(Uuid());
    {
        m.saveAsset(Asset())
        } -> std::same_as<std::optional<QString>>;
    m.deleteAsset(Uuid());
    {
        m.addValuation(std::string(), Instant(), Uuid())
        } -> std::same_as<std::optional<QString>>;
    {
        m.addPerson(std::string())
        } -> std::same_as<std::optional<QString>>;
    m.deletePerson(Uuid());
    m.deleteSharedEntry(Uuid());
    m.applyDueRecurring();
    // std::declval names a const draft without building one, so this line asks for no default
    // constructor. It does require saveDraft to leave the caller's draft unmodified or take a
    // copy.
    m.saveDraft(std::declval<const TransactionDraft&>(), std::optional<RecurringRule::Frequency>());
    m.deleteTransactions(std::set<Uuid>());
    m.importAttachments(std::vector<std::filesystem::path>());
    m.newTransaction(TransactionEditorMode::expense);
    m.editTransaction(Uuid());
    m.backUp(false);
    c.backups();
    c.backupError();
    c.customBackupFolder();
    m.setBackupFolder(p);
    m.refreshBackups();
    m.restoreBackup(BackupInfo());
    m.setCustomBackupFolder(std::optional<std::filesystem::path>());

    // The sample book.
    m.startDemo();

    // Settings-backed state: the salary reminder and its banner, the work page, alert notifications.
    c.salaryReminder();
    m.setSalaryReminder(SalaryReminder());
    {
        c.isSalaryDue()
        } -> std::same_as<bool>;
    m.postponeSalaryReminder();
    m.recordSalary();
    {
        m.saveUnemploymentPeriod(UnemploymentPeriod())
        } -> std::same_as<std::optional<QString>>;
    m.deleteUnemploymentPeriod(Uuid());
    c.alertNotifications();
    m.setAlertNotifications(true);

    // Import and export.
    c.isChoosingImportFile();
    m.chooseImportFile();
    m.beginImport(p);
    c.importSession();
    // ImportSession has to remain a type nested in the model. The word typename is needed because
    // Model is a template parameter here.
    m.setImportSession(std::optional<typename Model::ImportSession>());
    // The arrow works for a pointer or an optional alike. As nothing is evaluated, no absent
    // session is dereferenced.
    c.importSession()->id;
    c.importSession()->fileName;
    c.importSession()->rows;
    {
        c.previewImport(list, std::string())
        } -> std::same_as<std::vector<Transaction>>;
    {
        m.commitImport(list, true)
        } -> std::same_as<ImportResult>;
    m.exportCSV(true);
    // Handing the result of search straight on ties the two signatures together: a new return type
    // for search breaks this line unless exportSearchCSV accepts it as well.
    m.exportSearchCSV(m.search(TransactionFilter()), std::string());
    c.exportRequest()->document;
    c.exportRequest()->fileName;
    m.setExportRequest(std::optional<typename Model::ExportRequest>());

    // Exchange rates.
    c.exchangeRates();
    // The parameter must take a plain lambda over an optional Decimal, so the callback can also be
    // told that there is no rate.
    m.referenceRate(std::string(), Instant(), receiver, [](std::optional<Decimal>) {});
};

// A missing name or a changed return type makes the concept false, and the build stops here.
static_assert(ServesTheScreens<LedgerViewModel>);

// The notification service the work and alerts pages use.
static_assert(requires(SalaryNotifier & n, const SalaryNotifier& c) {
    // Called on the class, so shared must be static. Unlike the concept above, this expression
    // sits outside a template, where an invalid line is itself a compile error instead of a false
    // result.
    SalaryNotifier::shared();
    n.scheduleSalaryNotification(std::optional<Instant>());
    n.requestAuthorization([](bool) {});
    {
        c.notificationsDenied()
        } -> std::same_as<bool>;
});

// Gives the test runner an entry to list. Once it can run, both assertions above have already
// held.
TEST(ModelNames, EveryNameTheScreensCallExists)
{
    SUCCEED() << "checked at compile time";
}

} // namespace
