#pragma once
// The editable form of a category in the editor: a new one (no existingID) or one of the user's own.

#include "core/transaction_category.h"
#include "core/uuid.h"

#include <optional>
#include <string>

namespace orvanta::ui {

struct CategoryDraft {
    Uuid id = Uuid::random(); // every opening of the editor is a draft of its own
    std::optional<std::string> existingID;
    std::string name; // as typed; the core trims it
    std::string symbol = "tag";
    TransactionKind kind = TransactionKind::expense;

    static CategoryDraft fresh() { return {}; }
    static CategoryDraft of(const TransactionCategory& category)
    {
        CategoryDraft draft;
        draft.existingID = category.id;
        draft.name = category.name;
        draft.symbol = category.symbol;
        draft.kind = category.kind;
        return draft;
    }
};

} // namespace orvanta::ui
