/*
 * Words the import sheet's column names and the closing summary. Both work only from their
 * arguments, and the texts go through the app's text lookup, with singular and plural forms for
 * the counts.
 */
#include "app/ui/import/import_texts.h"

#include "app/model/app_texts.h"
#include "core/statement_import.h"

#include <algorithm>

namespace orvanta::ui {

QStringList importColumnNames(const CSVRecords& rows, bool hasHeader)
{
    // Records may differ in length, so the longest one sets the number of columns.
    std::size_t columns = 0;
    for (const CSVFields record : rows)
        columns = std::max(columns, record.size());
    QStringList names;
    names.reserve(static_cast<qsizetype>(columns));
    for (std::size_t column = 0; column < columns; ++column) {
        QString name;
        // A header shorter than the longest record, or with a blank field, falls back to a number
        // counted from one: a header of "Data", "", "Importo" over a four-field record gives
        // "Data", "Colonna 2", "Importo", "Colonna 4".
        if (hasHeader && !rows.empty() && column < rows.front().size())
            name = QString::fromStdString(std::string(statementText::trimmedSpacesAndTabs(rows.front()[column])));
        if (name.isEmpty())
            name = appText("Colonna %lld", {static_cast<long long>(column + 1)});
        names.append(name);
    }
    return names;
}

QString importSummaryText(const ImportResult& result)
{
    // The first sentence is there even when nothing was added; the others appear only for counts
    // of at least one.
    QStringList pieces {
        appTextN("Importato %lld movimento.", "Importati %lld movimenti.", static_cast<long long>(result.added))};
    if (result.transfers >= 1)
        pieces.append(appTextN("%lld è diventato un giroconto con un altro conto.",
            "%lld sono diventati giroconti con un altro conto.", static_cast<long long>(result.transfers)));
    if (result.duplicates >= 1)
        pieces.append(appTextN("%lld era già presente ed è stato saltato.",
            "%lld erano già presenti e sono stati saltati.", static_cast<long long>(result.duplicates)));
    // Refused rows would otherwise vanish under a message of success.
    if (result.invalid >= 1)
        pieces.append(appTextN("%lld non era valido e non è stato importato.",
            "%lld non erano validi e non sono stati importati.", static_cast<long long>(result.invalid)));
    return pieces.join(QLatin1Char(' '));
}

} // namespace orvanta::ui
