#pragma once
// Categorisation rules at work: which rule fits a note, recategorising movements that still sit in
// the catch-all category of their kind, and the ledger operations that keep the rule list.

#include "core/category_rule.h"
#include "core/ledger.h"
#include "core/transaction.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

// The book's rules prepared once: patterns trimmed and folded, rules whose category is missing or of
// the other kind left out. Callers that test many notes (the import preview, the bulk pass) build one
// and ask it per note, instead of preparing the rules again for every note.
class CategoryRuleMatcher {
public:
    explicit CategoryRuleMatcher(const Ledger& ledger);

    bool hasRules(TransactionKind kind) const { return !rules_[index(kind)].list.empty(); }
    // The category of the first fitting rule, in list order.
    std::optional<std::string> categoryID(std::string_view note, TransactionKind kind) const;
    // The same for a note already folded with text::folded.
    const std::string* categoryIDForFolded(std::string_view foldedNote, TransactionKind kind) const;
    // The movement with the fitting rule's category when it sits in the catch-all category of its
    // kind; otherwise unchanged.
    Transaction applied(Transaction transaction) const;

private:
    struct Prepared {
        std::string foldedPattern;
        std::string categoryID;
    };
    // One kind's rules, indexed by how their folded patterns begin, so that a note is read once for all
    // of them instead of once per rule: one-byte patterns by their byte, longer ones by their first two
    // bytes. An empty folded pattern (a lone accent) is in every note.
    struct KindRules {
        std::vector<Prepared> list;
        std::size_t firstEmpty = 0; // the first rule with an empty folded pattern, or list.size()
        std::array<std::size_t, 256> firstByByte {}; // the first one-byte rule of each byte, or list.size()
        std::vector<std::uint64_t> pairSeen; // a bit for each pair of bytes some longer rule starts with
        std::vector<std::pair<std::uint16_t, std::size_t>> byPair; // (first two bytes, rule), sorted

        void build();
        const Prepared* first(std::string_view foldedNote) const;
    };
    static std::size_t index(TransactionKind kind) { return kind == TransactionKind::income ? 1 : 0; }
    std::array<KindRules, 2> rules_;
};

// The category id of the first rule that matches the note and whose category exists with the kind.
std::optional<std::string> matchingCategoryID(const Ledger& ledger, std::string_view note, TransactionKind kind);
// The movement recategorised by the rules, or unchanged; the book is not touched.
Transaction applyCategoryRules(const Ledger& ledger, Transaction transaction);
// Recategorises, in place, every movement still in its kind's catch-all category that a rule fits;
// returns how many changed.
std::size_t applyCategoryRulesToUncategorised(Ledger& ledger);

// Adds the rule at the end, or replaces the first rule with its id in place; the pattern is stored
// trimmed of spaces and tabs. Throws KestrinError::emptyPattern, LedgerError::unknownCategory.
void addCategoryRule(Ledger& ledger, CategoryRule rule);
// Removes every rule with that id; nothing when there is none. Ids are taken by value: callers
// often pass one that lives inside the list being changed.
void deleteCategoryRule(Ledger& ledger, Uuid id);
// Exchanges the first rule with that id and the rule `offset` places away (clamped to the list).
void moveCategoryRule(Ledger& ledger, Uuid id, long long offset);

} // namespace orvanta
