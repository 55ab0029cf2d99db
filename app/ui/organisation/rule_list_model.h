#pragma once
// The rows of the categorisation rules page: the book's rules in stored order (their precedence), one
// column. The model keeps its own copy, replaced by id once per turn of the event loop after the book
// changed, so selection and scroll survive a save and a moved rule. Screen readers hear a row as its
// text between « and », then its category.

#include "app/ui/widgets/keyed_rows.h"
#include "core/category_rule.h"

#include <cstdint>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class RuleListModel : public KeyedRows<CategoryRule> {
    Q_OBJECT
public:
    enum Role {
        // The rule's id as text.
        idRole = Qt::UserRole + 1,
    };

    explicit RuleListModel(LedgerViewModel& model, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    LedgerViewModel& ledgerModel() const { return model_; }
    const CategoryRule& ruleAt(int index) const { return row(index); }
    // The row of the rule with that id, or -1.
    int rowOf(const Uuid& id) const;

    // Applies a pending change now instead of at the next turn (tests and benchmarks).
    void refreshNow();

private:
    void scheduleRefresh();

    LedgerViewModel& model_;
    bool pending_ = false;
    std::int64_t shownRevision_ = -1;
};

} // namespace orvanta::ui
