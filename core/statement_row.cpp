#include "core/statement_row.h"

#include "core/core_texts.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orvanta {

namespace {

using Problem = CSVImportRows::Problem;

// The Italian keys of the problems, by CSVImportRows::Problem.
constexpr std::array<std::string_view, 7> problemKeys {
    "",
    "Scegli la colonna della data.",
    "Data non leggibile: «%@».",
    "Scegli la colonna dell'importo.",
    "Importo non leggibile: «%@».",
    "Scegli le colonne di entrate e uscite.",
    "Importo assente o uguale a zero.",
};

bool carriesCell(Problem problem)
{
    return problem == Problem::badDate || problem == Problem::badAmount;
}

// One record converted: a problem (with the cell that did not read, for two of them) or the parts
// of the movement.
struct Outcome {
    Problem problem = Problem::none;
    std::string_view cell;
    TransactionKind kind = TransactionKind::expense;
    Decimal amount;
    Instant date {};
    std::size_t category = 0; // in the categories, then the expense and the income fallback
    std::string note;
};

// What one import run looks up once instead of once per record.
class Converter {
public:
    Converter(
        const CSVImportOptions& options, const std::vector<TransactionCategory>& categories, const Calendar& calendar)
        : options_(options)
        , categories_(categories)
        , calendar_(calendar)
    {
        if (options.categoryColumn) {
            foldedNames_.reserve(categories.size());
            for (const auto& category : categories)
                foldedNames_.push_back(text::folded(category.name));
        }
    }

    // The ids the outcome's category indexes.
    std::vector<std::string> categoryIDs() const
    {
        std::vector<std::string> ids;
        ids.reserve(categories_.size() + 2);
        for (const auto& category : categories_)
            ids.push_back(category.id);
        ids.push_back(options_.expenseCategoryID);
        ids.push_back(options_.incomeCategoryID);
        return ids;
    }

    void convert(CSVFields record, Outcome& out)
    {
        out.problem = Problem::none;
        out.cell = {};
        if (!options_.dateColumn) {
            out.problem = Problem::noDateColumn;
            return;
        }
        const std::string_view dateCell = cell(record, options_.dateColumn);
        const auto date = parseDate(dateCell);
        if (!date) {
            out.problem = Problem::badDate;
            out.cell = dateCell;
            return;
        }
        Decimal value;
        if (options_.amountMode == CSVImportOptions::AmountMode::signed_) {
            if (!options_.amountColumn) {
                out.problem = Problem::noAmountColumn;
                return;
            }
            const std::string_view amountCell = cell(record, options_.amountColumn);
            const auto amount = parseSignedAmount(amountCell);
            if (!amount) {
                out.problem = Problem::badAmount;
                out.cell = amountCell;
                return;
            }
            value = *amount;
        } else {
            if (!options_.incomeColumn && !options_.expenseColumn) {
                out.problem = Problem::noColumns;
                return;
            }
            // A cell that does not read counts as absent, and an absent value as zero.
            const auto read = [&](std::optional<int> column) {
                return column ? parseSignedAmount(cell(record, column)).value_or(Decimal(0)) : Decimal(0);
            };
            const Decimal income = read(options_.incomeColumn);
            const Decimal expense = read(options_.expenseColumn);
            if (!income.isZero())
                value = income.magnitude();
            else if (!expense.isZero())
                value = -expense.magnitude();
        }
        if (value.isZero()) {
            out.problem = Problem::zero;
            return;
        }
        out.kind = value.isNegative() ? TransactionKind::expense : TransactionKind::income;
        out.amount = value.magnitude();
        out.date = *date;
        out.category = category(record, out.kind);
        out.note = note(cell(record, options_.descriptionColumn));
    }

private:
    static std::string_view cell(CSVFields record, std::optional<int> column)
    {
        if (!column || *column < 0 || static_cast<std::size_t>(*column) >= record.size())
            return {};
        return record[static_cast<std::size_t>(*column)];
    }

    // Statements repeat the same date on consecutive lines; the last answer is kept.
    std::optional<Instant> parseDate(std::string_view dateCell)
    {
        if (!lastDateCell_ || *lastDateCell_ != dateCell) {
            lastDateCell_ = std::string(dateCell);
            const auto parsed = CSVImporter::parseDate(dateCell, options_.dateOrder, calendar_);
            lastDate_ = parsed ? std::optional<Instant>(noonOfDay(*parsed, calendar_)) : std::nullopt;
        }
        return lastDate_;
    }

    std::size_t category(CSVFields record, TransactionKind kind) const
    {
        if (options_.categoryColumn && *options_.categoryColumn >= 0
            && static_cast<std::size_t>(*options_.categoryColumn) < record.size()) {
            const auto wanted = text::folded(
                statementText::trimmedSpacesAndTabs(record[static_cast<std::size_t>(*options_.categoryColumn)]));
            for (std::size_t i = 0; i < categories_.size(); ++i)
                if (categories_[i].kind == kind && foldedNames_[i] == wanted)
                    return i;
        }
        return categories_.size() + (kind == TransactionKind::expense ? 0 : 1);
    }

    static std::string note(std::string_view description)
    {
        std::string collapsed = statementText::collapsedWhiteSpace(description);
        // A character is at least one byte, so a short note needs no counting.
        if (collapsed.size() <= CSVImporter::maxNoteLength)
            return collapsed;
        if (text::isAscii(collapsed)) {
            collapsed.resize(CSVImporter::maxNoteLength);
            return collapsed;
        }
        return text::prefixGraphemes(collapsed, CSVImporter::maxNoteLength);
    }

    const CSVImportOptions& options_;
    const std::vector<TransactionCategory>& categories_;
    const Calendar& calendar_;
    std::vector<std::string> foldedNames_;
    std::optional<std::string> lastDateCell_;
    std::optional<Instant> lastDate_;
};

std::array<std::string, 7> localisedProblems()
{
    std::array<std::string, 7> texts;
    for (std::size_t i = 1; i < problemKeys.size(); ++i)
        texts[i] = coreText(problemKeys[i]);
    return texts;
}

// A statement's rows fill tens of megabytes front to back, once; on large pages that costs one page
// fault per 2 MiB instead of one per 4 KiB, which is most of the conversion's time otherwise.
void adviseHugePages(void* start, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + hugePage - 1) & ~(hugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(hugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

} // namespace

// Fills a CSVImportRows record by record.
class CSVImportRowsBuilder {
public:
    CSVImportRowsBuilder(std::vector<std::string> categoryIDs, std::size_t rows, std::size_t textBytes)
    {
        result_.categoryIDs_ = std::move(categoryIDs);
        result_.problemTexts_ = localisedProblems();
        result_.rows_.reserve(rows);
        adviseHugePages(result_.rows_.data(), result_.rows_.capacity() * sizeof(CSVImportRows::Row));
        result_.texts_.reserve(textBytes);
    }

    void add(const Outcome& outcome, int line)
    {
        CSVImportRows::Row& row = result_.rows_.emplace_back();
        row.line = static_cast<std::uint32_t>(line);
        row.problem = outcome.problem;
        const std::string_view text = outcome.problem == Problem::none ? std::string_view(outcome.note) : outcome.cell;
        row.textStart = static_cast<std::uint32_t>(result_.texts_.size());
        row.textLength = static_cast<std::uint32_t>(text.size());
        result_.texts_.append(text);
        if (outcome.problem != Problem::none)
            return;
        row.id = Uuid::random();
        row.kind = outcome.kind;
        row.amount = outcome.amount;
        row.date = outcome.date;
        row.category = static_cast<std::uint32_t>(outcome.category);
    }

    CSVImportRows take() { return std::move(result_); }

private:
    CSVImportRows result_;
};

CSVImportRow CSVImportRows::operator[](std::size_t index) const
{
    const Row& stored = rows_[index];
    const std::string_view text(texts_.data() + stored.textStart, stored.textLength);
    CSVImportRow row;
    row.line = static_cast<int>(stored.line);
    if (stored.problem != Problem::none) {
        const std::string& pattern = problemTexts_[static_cast<std::size_t>(stored.problem)];
        row.problem = carriesCell(stored.problem) ? substitute(pattern, {std::string(text)}) : pattern;
        return row;
    }
    Transaction& transaction = row.transaction.emplace();
    transaction.id = stored.id;
    transaction.kind = stored.kind;
    transaction.amount = stored.amount;
    transaction.date = stored.date;
    transaction.categoryID = categoryIDs_[stored.category];
    transaction.note = std::string(text);
    return row;
}

std::vector<Transaction> CSVImportRows::transactions() const
{
    std::vector<Transaction> movements;
    movements.reserve(static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.problem == Problem::none; })));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].problem == Problem::none)
            movements.push_back(std::move(*(*this)[i].transaction));
    return movements;
}

namespace CSVImporter {

CSVImportRows importRows(const CSVRecords& rows, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar)
{
    const std::size_t start = (options.hasHeader && !rows.empty()) ? 1 : 0;
    const std::size_t count = rows.size() > start ? rows.size() - start : 0;
    Converter converter(options, categories, calendar);
    // Notes are never longer than their descriptions: room for all of them made once.
    std::size_t textBytes = 0;
    if (options.descriptionColumn && *options.descriptionColumn >= 0) {
        const auto column = static_cast<std::size_t>(*options.descriptionColumn);
        for (std::size_t i = start; i < rows.size(); ++i)
            if (const CSVFields record = rows[i]; column < record.size())
                textBytes += record[column].size();
    }
    CSVImportRowsBuilder builder(converter.categoryIDs(), count, textBytes);
    Outcome outcome;
    for (std::size_t i = start; i < rows.size(); ++i) {
        converter.convert(rows[i], outcome);
        builder.add(outcome, static_cast<int>(i + 1));
    }
    return builder.take();
}

CSVImportRow convertRow(CSVFields record, int line, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar)
{
    Converter converter(options, categories, calendar);
    Outcome outcome;
    converter.convert(record, outcome);
    CSVImportRowsBuilder builder(converter.categoryIDs(), 1, 0);
    builder.add(outcome, line);
    return builder.take()[0];
}

CSVImportRow convertRow(const CSVRecord& record, int line, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar)
{
    const CSVRecords one {record};
    return convertRow(one.front(), line, options, categories, calendar);
}

} // namespace CSVImporter

} // namespace orvanta
