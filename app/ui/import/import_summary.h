#pragma once
// The alert that closes an import: titled "Import completato", the counts as one sentence each, one
// "OK" button. The sheet closes whenever the alert does.

#include "core/statement_merge.h"

class QMessageBox;
class QWidget;

namespace orvanta::ui {

// Window-modal over `parent`, deleted when closed; not yet shown.
QMessageBox* makeImportSummary(const ImportResult& result, QWidget* parent);

} // namespace orvanta::ui
