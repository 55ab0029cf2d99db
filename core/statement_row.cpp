#include "core/statement_row.h"

#include "core/core_texts.h"
#include "core/text.h"

#include <cstdint>
#include <string_view>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orvanta {

namespace {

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

    CSVImportRow convert(const CSVRecord& record, int line)
    {
        CSVImportRow row;
        row.line = line;
        if (!options_.dateColumn) {
            row.problem = fixedText(0, "Scegli la colonna della data.");
            return row;
        }
        const std::string_view dateCell = cell(record, options_.dateColumn);
        const auto date = parseDate(dateCell);
        if (!date) {
            row.problem = textWithCell(0, "Data non leggibile: «%@».", dateCell);
            return row;
        }
        Decimal value;
        if (options_.amountMode == CSVImportOptions::AmountMode::signed_) {
            if (!options_.amountColumn) {
                row.problem = fixedText(1, "Scegli la colonna dell'importo.");
                return row;
            }
            const std::string_view amountCell = cell(record, options_.amountColumn);
            const auto amount = parseSignedAmount(amountCell);
            if (!amount) {
                row.problem = textWithCell(1, "Importo non leggibile: «%@».", amountCell);
                return row;
            }
            value = *amount;
        } else {
            if (!options_.incomeColumn && !options_.expenseColumn) {
                row.problem = fixedText(2, "Scegli le colonne di entrate e uscite.");
                return row;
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
            row.problem = fixedText(3, "Importo assente o uguale a zero.");
            return row;
        }
        const TransactionKind kind = value.isNegative() ? TransactionKind::expense : TransactionKind::income;

        Transaction& transaction = row.transaction.emplace();
        transaction.id = Uuid::random();
        transaction.kind = kind;
        transaction.amount = value.magnitude();
        transaction.date = *date;
        transaction.categoryID = category(record, kind);
        transaction.note = note(cell(record, options_.descriptionColumn));
        return row;
    }

private:
    static std::string_view cell(const CSVRecord& record, std::optional<int> column)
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

    std::string category(const CSVRecord& record, TransactionKind kind) const
    {
        if (options_.categoryColumn && *options_.categoryColumn >= 0
            && static_cast<std::size_t>(*options_.categoryColumn) < record.size()) {
            const auto wanted = text::folded(
                statementText::trimmedSpacesAndTabs(record[static_cast<std::size_t>(*options_.categoryColumn)]));
            for (std::size_t i = 0; i < categories_.size(); ++i)
                if (categories_[i].kind == kind && foldedNames_[i] == wanted)
                    return categories_[i].id;
        }
        return kind == TransactionKind::expense ? options_.expenseCategoryID : options_.incomeCategoryID;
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

    const std::string& fixedText(int slot, std::string_view key)
    {
        if (fixed_[slot].empty())
            fixed_[slot] = coreText(key);
        return fixed_[slot];
    }

    std::string textWithCell(int slot, std::string_view key, std::string_view cellText)
    {
        if (patterns_[slot].empty())
            patterns_[slot] = coreText(key);
        return substitute(patterns_[slot], {std::string(cellText)});
    }

    const CSVImportOptions& options_;
    const std::vector<TransactionCategory>& categories_;
    const Calendar& calendar_;
    std::vector<std::string> foldedNames_;
    std::optional<std::string> lastDateCell_;
    std::optional<Instant> lastDate_;
    std::string fixed_[4];
    std::string patterns_[2];
};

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

namespace CSVImporter {

std::vector<CSVImportRow> importRows(const std::vector<CSVRecord>& rows, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar)
{
    std::vector<CSVImportRow> result;
    const std::size_t start = (options.hasHeader && !rows.empty()) ? 1 : 0;
    if (rows.size() <= start)
        return result;
    result.reserve(rows.size() - start);
    adviseHugePages(result.data(), result.capacity() * sizeof(CSVImportRow));
    Converter converter(options, categories, calendar);
    for (std::size_t i = start; i < rows.size(); ++i)
        result.push_back(converter.convert(rows[i], static_cast<int>(i + 1)));
    return result;
}

CSVImportRow convertRow(const CSVRecord& record, int line, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar)
{
    return Converter(options, categories, calendar).convert(record, line);
}

} // namespace CSVImporter

} // namespace orvanta
