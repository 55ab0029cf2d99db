#include "core/category_rules.h"

#include "core/text.h"
#include "core/transaction_category.h"

#include <algorithm>
#include <utility>

namespace orvanta {

CategoryRuleMatcher::CategoryRuleMatcher(const Ledger& ledger)
{
    for (const CategoryRule& rule : ledger.categoryRules) {
        std::string trimmed = text::trimmedSpacesAndTabs(rule.pattern);
        if (trimmed.empty()) {
            continue;
        }
        const auto category = ledger.category(rule.categoryID);
        if (!category) {
            continue;
        }
        // A rule fits only movements of its category's kind; the others pass it over.
        rules_[index(category->kind)].push_back(Prepared {text::folded(trimmed), rule.categoryID});
    }
}

const std::string* CategoryRuleMatcher::categoryIDForFolded(std::string_view foldedNote, TransactionKind kind) const
{
    for (const Prepared& rule : rules_[index(kind)]) {
        if (text::containsPrefolded(foldedNote, rule.foldedPattern)) {
            return &rule.categoryID;
        }
    }
    return nullptr;
}

std::optional<std::string> CategoryRuleMatcher::categoryID(std::string_view note, TransactionKind kind) const
{
    if (!hasRules(kind)) {
        return std::nullopt;
    }
    const std::string foldedNote = text::folded(note);
    if (const std::string* found = categoryIDForFolded(foldedNote, kind)) {
        return *found;
    }
    return std::nullopt;
}

Transaction CategoryRuleMatcher::applied(Transaction transaction) const
{
    // Only the catch-all category gives way: transfers ("giroconto") and movements the user has
    // categorised stay as they are.
    if (transaction.categoryID != TransactionCategory::otherID(transaction.kind)) {
        return transaction;
    }
    if (auto found = categoryID(transaction.note, transaction.kind)) {
        transaction.categoryID = std::move(*found);
    }
    return transaction;
}

std::optional<std::string> matchingCategoryID(const Ledger& ledger, std::string_view note, TransactionKind kind)
{
    return CategoryRuleMatcher(ledger).categoryID(note, kind);
}

Transaction applyCategoryRules(const Ledger& ledger, Transaction transaction)
{
    if (transaction.categoryID != TransactionCategory::otherID(transaction.kind)) {
        return transaction;
    }
    return CategoryRuleMatcher(ledger).applied(std::move(transaction));
}

std::size_t applyCategoryRulesToUncategorised(Ledger& ledger)
{
    const CategoryRuleMatcher matcher(ledger);
    if (!matcher.hasRules(TransactionKind::expense) && !matcher.hasRules(TransactionKind::income)) {
        return 0;
    }
    // Decide on the shared blocks first; only the blocks holding a changed movement get copied.
    std::vector<std::pair<std::size_t, const std::string*>> changes;
    std::string foldedNote;
    std::size_t position = 0;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            const std::size_t here = position++;
            if (t.categoryID != TransactionCategory::otherID(t.kind) || !matcher.hasRules(t.kind)) {
                continue;
            }
            foldedNote = text::folded(t.note);
            const std::string* found = matcher.categoryIDForFolded(foldedNote, t.kind);
            if (found && *found != t.categoryID) {
                changes.emplace_back(here, found);
            }
        }
    });
    for (const auto& change : changes) {
        // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
        const std::string* categoryID = change.second;
        ledger.transactions.modify(change.first, [&](Transaction& t) { t.categoryID = *categoryID; });
    }
    return changes.size();
}

void addCategoryRule(Ledger& ledger, CategoryRule rule)
{
    std::string trimmed = text::trimmedSpacesAndTabs(rule.pattern);
    if (trimmed.empty()) {
        throw KestrinError(KestrinError::Code::emptyPattern);
    }
    if (!ledger.category(rule.categoryID)) {
        throw LedgerError::unknownCategory(rule.categoryID);
    }
    rule.pattern = std::move(trimmed);
    auto& rules = ledger.categoryRules;
    const auto existing
        = std::find_if(rules.begin(), rules.end(), [&](const CategoryRule& r) { return r.id == rule.id; });
    if (existing != rules.end()) {
        *existing = std::move(rule);
    } else {
        rules.push_back(std::move(rule));
    }
}

void deleteCategoryRule(Ledger& ledger, Uuid id)
{
    std::erase_if(ledger.categoryRules, [&](const CategoryRule& r) { return r.id == id; });
}

void moveCategoryRule(Ledger& ledger, Uuid id, long long offset)
{
    auto& rules = ledger.categoryRules;
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const CategoryRule& r) { return r.id == id; });
    if (found == rules.end()) {
        return;
    }
    const auto from = static_cast<long long>(found - rules.begin());
    const auto last = static_cast<long long>(rules.size()) - 1;
    // Clamp the offset before adding, so an extreme offset cannot overflow.
    const long long step = std::clamp(offset, -last - 1, last + 1);
    const long long to = std::clamp(from + step, 0LL, last);
    if (to != from) {
        std::swap(rules[static_cast<std::size_t>(from)], rules[static_cast<std::size_t>(to)]);
    }
}

} // namespace orvanta
