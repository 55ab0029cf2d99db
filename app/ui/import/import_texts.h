#pragma once
// Texts the import sheet derives from the statement and from the merge: the names its column pickers
// offer, and the sentence that sums up a finished import.

#include "core/csv_reader.h"
#include "core/statement_merge.h"

#include <QString>
#include <QStringList>

namespace orvanta::ui {

// One name per column of the longest record: with a header, its cell trimmed of spaces and tabs (line
// breaks stay); a column without a header cell, or with a blank one, is "Colonna %lld".
QStringList importColumnNames(const CSVRecords& rows, bool hasHeader);

// "Importati %lld movimenti.", then the transfers, the duplicates and the rows refused, each only when
// there is at least one, joined by single spaces.
QString importSummaryText(const ImportResult& result);

} // namespace orvanta::ui
