// Steps of the start-up and of save that belong to the settings-backed state (salary reminder, alert
// settings and notifications). Until those are kept by the model they do nothing.

#include "app/model/ledger_view_model.h"

namespace orvanta {

void LedgerViewModel::restoreSalaryReminder() { }

void LedgerViewModel::scheduleSalaryReminder() { }

void LedgerViewModel::restoreAlertSettings() { }

void LedgerViewModel::notifyNewAlerts() { }

} // namespace orvanta
