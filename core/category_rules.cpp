#include "core/category_rules.h"

#include "core/text.h"
#include "core/transaction_category.h"

#include <algorithm>
#include <cstdint>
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
        rules_[index(category->kind)].list.push_back(Prepared {text::folded(trimmed), rule.categoryID});
    }
    for (KindRules& kind : rules_) {
        kind.build();
    }
}

namespace {

std::uint16_t pairAt(std::string_view text, std::size_t i)
{
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]));
}

} // namespace

void CategoryRuleMatcher::KindRules::build()
{
    const std::size_t none = list.size();
    firstEmpty = none;
    firstByByte.fill(none);
    if (list.empty()) {
        return;
    }
    pairSeen.assign((std::size_t {1} << 16) / 64, 0);
    for (std::size_t r = 0; r < list.size(); ++r) {
        const std::string& pattern = list[r].foldedPattern;
        if (pattern.empty()) {
            firstEmpty = std::min(firstEmpty, r);
        } else if (pattern.size() == 1) {
            std::size_t& first = firstByByte[static_cast<unsigned char>(pattern[0])];
            first = std::min(first, r);
        } else {
            const std::uint16_t pair = pairAt(pattern, 0);
            pairSeen[pair / 64] |= std::uint64_t {1} << (pair % 64);
            byPair.emplace_back(pair, r);
        }
    }
    std::sort(byPair.begin(), byPair.end());
}

// The first rule in list order whose pattern occurs in the note, as testing each rule in turn would
// answer. Every place of the note is tried once: the rules that could start there are looked up by
// its byte and pair of bytes, and only rules before the best found so far are compared.
const CategoryRuleMatcher::Prepared* CategoryRuleMatcher::KindRules::first(std::string_view foldedNote) const
{
    std::size_t best = firstEmpty;
    for (std::size_t i = 0; i < foldedNote.size() && best > 0; ++i) {
        best = std::min(best, firstByByte[static_cast<unsigned char>(foldedNote[i])]);
        if (i + 1 == foldedNote.size()) {
            break;
        }
        const std::uint16_t pair = pairAt(foldedNote, i);
        if ((pairSeen[pair / 64] >> (pair % 64) & 1) == 0) {
            continue;
        }
        const auto from
            = std::lower_bound(byPair.begin(), byPair.end(), std::pair<std::uint16_t, std::size_t> {pair, 0});
        for (auto candidate = from; candidate != byPair.end() && candidate->first == pair && candidate->second < best;
             ++candidate) {
            const std::string& pattern = list[candidate->second].foldedPattern;
            if (foldedNote.substr(i).starts_with(pattern)) {
                best = candidate->second;
                break;
            }
        }
    }
    return best < list.size() ? &list[best] : nullptr;
}

const std::string* CategoryRuleMatcher::categoryIDForFolded(std::string_view foldedNote, TransactionKind kind) const
{
    const Prepared* rule = rules_[index(kind)].first(foldedNote);
    return rule ? &rule->categoryID : nullptr;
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
    // The rule a movement takes, or null when it keeps its category.
    std::string foldedNote;
    const auto fitting = [&](const Transaction& t) -> const std::string* {
        if (t.categoryID != TransactionCategory::otherID(t.kind) || !matcher.hasRules(t.kind)) {
            return nullptr;
        }
        foldedNote = text::folded(t.note);
        const std::string* found = matcher.categoryIDForFolded(foldedNote, t.kind);
        return found && *found != t.categoryID ? found : nullptr;
    };
    // One pass that clones only the blocks holding a changed movement and refreshes each block's totals
    // once: changing movements one at a time refreshed a block's totals for every change in it. The
    // test remembers its answer for the movement it was asked about, which is the one changed next.
    const Transaction* tested = nullptr;
    const std::string* found = nullptr;
    return ledger.transactions.updateWhere(
        [&](const Transaction& t) {
            tested = &t;
            found = fitting(t);
            return found != nullptr;
        },
        [&](Transaction& t) { t.categoryID = *(&t == tested ? found : fitting(t)); });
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
