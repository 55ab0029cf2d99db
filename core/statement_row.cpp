#include "core/statement_row.h"

#include "core/core_texts.h"
#include "core/text.h"

#include <string_view>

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
        std::optional<Decimal> value;
        if (options_.amountMode == CSVImportOptions::AmountMode::signed_) {
            if (!options_.amountColumn) {
                row.problem = fixedText(1, "Scegli la colonna dell'importo.");
                return row;
            }
            const std::string_view amountCell = cell(record, options_.amountColumn);
            value = parseSignedAmount(amountCell);
            if (!value) {
                row.problem = textWithCell(1, "Importo non leggibile: «%@».", amountCell);
                return row;
            }
        } else {
            if (!options_.incomeColumn && !options_.expenseColumn) {
                row.problem = fixedText(2, "Scegli le colonne di entrate e uscite.");
                return row;
            }
            const auto income
                = options_.incomeColumn ? parseSignedAmount(cell(record, options_.incomeColumn)) : std::nullopt;
            const auto expense
                = options_.expenseColumn ? parseSignedAmount(cell(record, options_.expenseColumn)) : std::nullopt;
            if (income && !income->isZero())
                value = income->magnitude();
            else if (expense && !expense->isZero())
                value = -expense->magnitude();
            else
                value = Decimal(0);
        }
        if (value->isZero()) {
            row.problem = fixedText(3, "Importo assente o uguale a zero.");
            return row;
        }
        const TransactionKind kind = value->isNegative() ? TransactionKind::expense : TransactionKind::income;

        Transaction transaction;
        transaction.id = Uuid::random();
        transaction.kind = kind;
        transaction.amount = value->magnitude();
        transaction.date = *date;
        transaction.categoryID = category(record, kind);
        transaction.note = note(cell(record, options_.descriptionColumn));
        row.transaction = std::move(transaction);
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
