#pragma once
// The editable form of an account in the editor: a new one (no existingID) or an existing one, its
// amounts as text. Every opening of the editor is a draft of its own.

#include "app/ui/format/screen_format.h"
#include "core/account.h"
#include "core/uuid.h"

#include <QString>
#include <optional>
#include <string>

namespace orvanta::ui {

struct AccountDraft {
    Uuid id = Uuid::random();
    std::optional<std::string> existingID;
    std::string name; // as typed; the core trims it
    std::string symbol = "creditcard";
    QString openingText; // empty: 0
    QString thresholdText; // empty: no threshold

    static AccountDraft fresh() { return {}; }
    static AccountDraft of(const Account& account)
    {
        AccountDraft draft;
        draft.existingID = account.id;
        draft.name = account.name;
        draft.symbol = account.symbol;
        if (!account.openingBalance.isZero())
            draft.openingText = fmt::plainAmountText(account.openingBalance);
        if (account.lowBalanceThreshold)
            draft.thresholdText = fmt::plainAmountText(*account.lowBalanceThreshold);
        return draft;
    }
};

} // namespace orvanta::ui
