#pragma once
// The editable form of a categorisation rule: a new one (a fresh id) or the rule being edited (its
// own id, so saving replaces it in its place). The pattern is kept as typed; the model trims it.

#include "core/category_rule.h"
#include "core/ledger.h"
#include "core/uuid.h"

#include <string>

namespace orvanta::ui {

struct CategoryRuleDraft {
    Uuid id = Uuid::random();
    bool isNew = true;
    std::string pattern;
    std::string categoryID;

    // Empty, in the book's first expense category.
    static CategoryRuleDraft fresh(const Ledger& book)
    {
        CategoryRuleDraft draft;
        const std::vector<TransactionCategory> expenses = book.categories(TransactionKind::expense);
        if (!expenses.empty())
            draft.categoryID = expenses.front().id;
        return draft;
    }
    static CategoryRuleDraft of(const CategoryRule& rule) { return {rule.id, false, rule.pattern, rule.categoryID}; }
};

} // namespace orvanta::ui
