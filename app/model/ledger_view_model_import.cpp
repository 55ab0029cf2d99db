// Movements in and out of the book as CSV: the file chooser request, reading a chosen statement into
// the pending import session, the sheet's preview, the merge, and the exports with the file name the
// save panel proposes.

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/thread_handoff.h"
#include "core/csv_export.h"
#include "core/formatting.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

namespace orvanta {

// ---------------------------------------------------------------------------------------------------
// Fields

void LedgerViewModel::setIsChoosingImportFile(bool value)
{
    assignField(isChoosingImportFile_, value, &LedgerViewModel::isChoosingImportFileChanged);
}

void LedgerViewModel::setImportSession(std::optional<ImportSession> session)
{
    std::shared_ptr<const CSVRecords> earlier = importSession_ ? importSession_->rows : nullptr;
    assignField(importSession_, std::move(session), &LedgerViewModel::importSessionChanged);
    releaseStatement(std::move(earlier));
}

void LedgerViewModel::setExportRequest(std::optional<ExportRequest> request)
{
    assignField(exportRequest_, std::move(request), &LedgerViewModel::exportRequestChanged);
}

// ---------------------------------------------------------------------------------------------------
// Import

void LedgerViewModel::chooseImportFile()
{
    if (importSession_)
        return;
    setIsChoosingImportFile(true);
}

void LedgerViewModel::beginImport(const std::filesystem::path& file)
{
    assertMainThread();
    using Read = std::variant<CSVRecords, StatementReadFailure>;
    setIsReadingStatement(true);
    // The worker has the path only; the records come back by value.
    statementRead_->start<Read>([file](std::stop_token) { return readStatementFile(file); },
        [this, name = displayFileName(file)](Read read) { finishStatementRead(name, std::move(read)); });
}

void LedgerViewModel::cancelStatementRead()
{
    assertMainThread();
    statementRead_->cancel();
    setIsReadingStatement(false);
}

void LedgerViewModel::finishStatementRead(const std::string& name, std::variant<CSVRecords, StatementReadFailure> read)
{
    setIsReadingStatement(false);
    if (auto* failure = std::get_if<StatementReadFailure>(&read)) {
        // A failure leaves any earlier session as it was.
        switch (*failure) {
        case StatementReadFailure::noRecords:
            setErrorMessage(appText("«%@» non contiene righe da importare.", {name}));
            break;
        case StatementReadFailure::tooLarge:
            setErrorMessage(appText("Il file è troppo grande per essere importato (più di 100 MB)."));
            break;
        case StatementReadFailure::unreadable:
            setErrorMessage(appText("Non riesco a leggere «%@».", {name}));
            break;
        }
        return;
    }
    std::shared_ptr<const CSVRecords> earlier = importSession_ ? importSession_->rows : nullptr;
    // Always told, so the sheet opens even for the same content again.
    importSession_ = ImportSession {
        Uuid::random(), name, std::make_shared<const CSVRecords>(std::move(std::get<CSVRecords>(read)))};
    Q_EMIT importSessionChanged();
    releaseStatement(std::move(earlier));
}

void LedgerViewModel::setIsReadingStatement(bool value)
{
    assignField(isReadingStatement_, value, &LedgerViewModel::isReadingStatementChanged);
}

void LedgerViewModel::setIsMergingImport(bool value)
{
    assignField(isMergingImport_, value, &LedgerViewModel::isMergingImportChanged);
}

std::vector<Transaction> LedgerViewModel::previewImport(
    std::vector<Transaction> movements, const std::string& accountID) const
{
    return preparedImportMovements(ledger_, std::move(movements), accountID);
}

namespace {

// The latest date passed in, skipped rows included.
std::optional<Instant> latestDate(const std::vector<Transaction>& movements)
{
    const auto latest = std::max_element(
        movements.begin(), movements.end(), [](const Transaction& a, const Transaction& b) { return a.date < b.date; });
    return latest == movements.end() ? std::nullopt : std::optional<Instant>(latest->date);
}

} // namespace

ImportResult LedgerViewModel::commitImport(const std::vector<Transaction>& movements, bool pairTransfers)
{
    assertMainThread();
    const bool pairing = pairTransfers && ledger_.accounts.size() >= 2;
    // In place: observers of the book are told and the revision rises even when nothing was added.
    const ImportResult result = importTransactions(ledger_, movements, calendar_, pairing);
    // The revision first, so an observer reading a figure sees the merged book.
    ++ledgerRevision_;
    Q_EMIT ledgerChanged();
    Q_EMIT ledgerRevisionChanged();
    showImportedMonthAndSave(latestDate(movements));
    return result;
}

void LedgerViewModel::showImportedMonthAndSave(std::optional<Instant> latest)
{
    if (latest)
        setSelectedMonth(monthStart(*latest));
    save();
}

void LedgerViewModel::commitImportInBackground(
    std::vector<Transaction> movements, bool pairTransfers, std::function<void(ImportResult)> answer)
{
    commitImportInBackground(
        std::make_shared<const std::vector<Transaction>>(std::move(movements)), pairTransfers, std::move(answer));
}

void LedgerViewModel::commitImportInBackground(std::shared_ptr<const std::vector<Transaction>> movements,
    bool pairTransfers, std::function<void(ImportResult)> answer)
{
    assertMainThread();
    setIsMergingImport(true);
    mergeInBackground(std::move(movements), pairTransfers, std::move(answer));
}

void LedgerViewModel::mergeInBackground(std::shared_ptr<const std::vector<Transaction>> movements, bool pairTransfers,
    std::function<void(ImportResult)> answer)
{
    // Everything the landing needs is made here, so the main thread only swaps it in.
    struct Merged {
        std::shared_ptr<Ledger> book;
        ImportResult result;
        std::optional<Instant> latest;
    };
    const bool pairing = pairTransfers && ledger_.accounts.size() >= 2;
    const std::int64_t revision = ledgerRevision_;
    // The worker merges its own copy (the movements' blocks are shared and copied on write); the main
    // thread's book is only read and replaced here.
    importMerge_->start<Merged>(
        [book = ledger_, movements, calendar = calendar_, pairing](std::stop_token) mutable {
            const ImportResult result = importTransactions(book, *movements, calendar, pairing);
            return Merged {std::make_shared<Ledger>(std::move(book)), result, latestDate(*movements)};
        },
        [this, movements, pairTransfers, revision, answer](Merged merged) mutable {
            if (ledgerRevision_ != revision) {
                // The book changed while the worker merged (a save from another window, a recurring
                // movement): that copy is stale.
                releaseInBackground(std::move(merged.book));
                mergeInBackground(std::move(movements), pairTransfers, std::move(answer));
                return;
            }
            setIsMergingImport(false);
            // The book it replaces, and the movements when the caller no longer holds them, are freed
            // on a pool thread: blocks the merge copied and a hundred thousand rows take a frame to free.
            std::swap(ledger_, *merged.book);
            releaseInBackground(std::move(merged.book));
            releaseInBackground(std::move(movements));
            ++ledgerRevision_;
            Q_EMIT ledgerChanged();
            Q_EMIT ledgerRevisionChanged();
            showImportedMonthAndSave(merged.latest);
            answer(merged.result);
        });
}

void LedgerViewModel::cancelImportMerge()
{
    assertMainThread();
    importMerge_->cancel();
    setIsMergingImport(false);
}

// ---------------------------------------------------------------------------------------------------
// Export

void LedgerViewModel::exportCSV(bool monthOnly)
{
    assertMainThread();
    const std::vector<TransactionCategory> categories = ledger_.allCategories();
    std::string text;
    std::string fileName;
    if (monthOnly) {
        text = CSVExport::exportText(monthTransactions(), categories, {}, calendar_);
        // Year and two-digit month in the locale's order; the locale's "/" cannot stand in a file name.
        fileName = exportFileName(format::dateWithSkeleton(selectedMonth_, calendar_, "yMM"));
    } else {
        text = CSVExport::exportText(ledger_.transactions, categories, {}, calendar_);
        fileName = "Orvanta";
    }
    presentExport(ExportRequest {CSVDocument {std::move(text)}, std::move(fileName)});
}

void LedgerViewModel::exportSearchCSV(const FoundTransactions& movements, const std::string& title)
{
    assertMainThread();
    std::string text = CSVExport::exportText(movements, ledger_.allCategories(), {}, calendar_);
    presentExport(ExportRequest {CSVDocument {std::move(text)}, exportFileName(title)});
}

void LedgerViewModel::presentExport(ExportRequest request)
{
    // Always told, so the save panel opens again for a second export.
    exportRequest_ = std::move(request);
    Q_EMIT exportRequestChanged();
}

} // namespace orvanta
