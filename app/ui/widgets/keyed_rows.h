#pragma once
// KeyedRows: the rows of a list or table model, replaced by id so that views keep their place.
//
// setRows() compares the shown rows with the new ones by id (`IdOf`) and tells views only what changed:
// rows whose id is gone are removed, rows with a new id are inserted, a row that moved is removed and
// inserted again (the rows left in place are a longest run of ids in the same order, so as few move as
// possible), and a row kept in place whose content differs (`Same`) gets one dataChanged across every
// column, contiguous rows together. Selection, current row and scroll position therefore survive a
// save. When more than half the rows changed (counted over the longer list), the model is reset instead.
//
// The rows are held as a shared snapshot, so a memoised list is shown without a copy and cannot change
// under the view. The list is a std::vector of rows unless `List` names another type read like one
// (size() and operator[] giving a row). Ids are unique within a list; a repeated id only costs a removal and an
// insertion. Between the signals of one setRows, row() and rowCount() answer the state the signals describe.
//
// A screen's model derives from it, gives its columns and reads row() in data():
//
//     class MonthMovementsModel : public KeyedRows<Transaction> {
//         int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
//         QVariant data(const QModelIndex& index, int role) const override; // reads row(index.row())
//     };
//     movements.setRows(ledgerViewModel.monthTransactionsSnapshot());

#include <QAbstractTableModel>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvanta::ui {

namespace keyed_rows {

inline constexpr std::size_t absent = static_cast<std::size_t>(-1);

// Old rows [from, from + count) stay in place as new rows [to, to + count).
struct KeptRun {
    std::size_t from;
    std::size_t to;
    std::size_t count;
};

// The indexes of a longest strictly increasing subsequence of `positions`, absent entries left out.
inline std::vector<std::size_t> longestIncreasing(const std::vector<std::size_t>& positions)
{
    std::vector<std::size_t> tails; // tails[n]: the entry ending the lowest increasing run of n + 1
    std::vector<std::size_t> previous(positions.size(), absent);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] == absent)
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), positions[i],
            [&](std::size_t entry, std::size_t position) { return positions[entry] < position; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<std::size_t> chosen(tails.size());
    std::size_t entry = tails.empty() ? absent : tails.back();
    for (std::size_t n = chosen.size(); n > 0; entry = previous[entry])
        chosen[--n] = entry;
    return chosen;
}

} // namespace keyed_rows

template <typename Row, auto IdOf = &Row::id, typename Same = std::equal_to<Row>, typename List = std::vector<Row>>
class KeyedRows : public QAbstractTableModel {
public:
    using Rows = List;
    using Snapshot = std::shared_ptr<const Rows>;

    explicit KeyedRows(QObject* parent = nullptr)
        : QAbstractTableModel(parent)
    { }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(shownNew_ + shown_->size() - shownOldFrom_);
    }

    // The row at that position, 0 <= index < rowCount().
    const Row& row(int index) const
    {
        const auto at = static_cast<std::size_t>(index);
        return at < shownNew_ ? (*incoming_)[at] : (*shown_)[at - shownNew_ + shownOldFrom_];
    }

    // The list shown (outside a change being applied).
    const Snapshot& snapshot() const { return shown_; }

    // A null snapshot is an empty list. Handing the same snapshot again does nothing.
    void setRows(Snapshot rows)
    {
        if (!rows)
            rows = std::make_shared<const Rows>();
        if (rows == shown_)
            return;
        const Plan plan = planFor(*shown_, *rows);
        if (std::max(shown_->size(), rows->size()) > 2 * plan.unchanged) {
            beginResetModel();
            shown_ = std::move(rows);
            endResetModel();
            return;
        }
        incoming_ = std::move(rows);
        apply(plan);
        shown_ = std::move(incoming_);
        incoming_.reset();
        shownNew_ = 0;
        shownOldFrom_ = 0;
    }
    void setRows(Rows rows) { setRows(std::make_shared<const Rows>(std::move(rows))); }

    // A list asked for anew rather than edited (a search with other criteria): one reset, without
    // matching rows by id; the caller restores what the views should keep.
    void resetRows(Snapshot rows)
    {
        if (!rows)
            rows = std::make_shared<const Rows>();
        if (rows == shown_)
            return;
        beginResetModel();
        shown_ = std::move(rows);
        endResetModel();
    }

private:
    struct Plan {
        std::vector<keyed_rows::KeptRun> kept; // ascending; the last ends at both lists' ends
        std::vector<std::size_t> changed; // new positions of kept rows whose content differs, ascending
        std::size_t unchanged = 0;
    };

    static decltype(auto) idOf(const Row& row) { return std::invoke(IdOf, row); }

    static Plan planFor(const Rows& before, const Rows& after)
    {
        using keyed_rows::KeptRun;
        Plan plan;
        // Saves touch few rows: the common head and tail are matched in place without hashing, and
        // their contents compared in the same pass (the lists are far larger than the caches).
        const std::size_t common = std::min(before.size(), after.size());
        std::size_t head = 0;
        for (; head < common && idOf(before[head]) == idOf(after[head]); ++head)
            if (!Same {}(before[head], after[head]))
                plan.changed.push_back(head);
        std::size_t tail = 0;
        std::vector<std::size_t> tailChanged; // descending
        for (; tail < common - head && idOf(before[before.size() - 1 - tail]) == idOf(after[after.size() - 1 - tail]);
             ++tail)
            if (!Same {}(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
                tailChanged.push_back(after.size() - 1 - tail);
        plan.kept.push_back({0, 0, head});

        const std::size_t beforeEnd = before.size() - tail;
        const std::size_t afterEnd = after.size() - tail;
        if (head < beforeEnd && head < afterEnd) {
            using Id = std::remove_cvref_t<decltype(idOf(after[0]))>;
            std::unordered_map<Id, std::size_t> whereAfter;
            whereAfter.reserve(afterEnd - head);
            for (std::size_t i = head; i < afterEnd; ++i)
                whereAfter.try_emplace(idOf(after[i]), i);
            std::vector<std::size_t> positions(beforeEnd - head, keyed_rows::absent);
            for (std::size_t i = head; i < beforeEnd; ++i)
                if (const auto found = whereAfter.find(idOf(before[i])); found != whereAfter.end())
                    positions[i - head] = found->second;
            for (const std::size_t entry : keyed_rows::longestIncreasing(positions)) {
                const std::size_t from = head + entry;
                const std::size_t to = positions[entry];
                KeptRun& last = plan.kept.back();
                if (last.from + last.count == from && last.to + last.count == to)
                    ++last.count;
                else
                    plan.kept.push_back({from, to, 1});
            }
        }
        // The runs between head and tail, then the tail's changes, keep the changed rows ascending.
        for (auto run = plan.kept.begin() + 1; run != plan.kept.end(); ++run)
            for (std::size_t i = 0; i < run->count; ++i)
                if (!Same {}(before[run->from + i], after[run->to + i]))
                    plan.changed.push_back(run->to + i);
        plan.changed.insert(plan.changed.end(), tailChanged.rbegin(), tailChanged.rend());
        plan.kept.push_back({beforeEnd, afterEnd, tail});
        std::size_t kept = 0;
        for (const KeptRun& run : plan.kept)
            kept += run.count;
        plan.unchanged = kept - plan.changed.size();
        return plan;
    }

    // Walks both lists once. What the views see is always the new rows before shownNew_ followed by the
    // old rows from shownOldFrom_ on; each signal moves one of the two bounds.
    void apply(const Plan& plan)
    {
        const auto at = [](std::size_t position) { return static_cast<int>(position); };
        const int lastColumn = std::max(0, columnCount() - 1);
        auto changed = plan.changed.begin();
        for (const keyed_rows::KeptRun& run : plan.kept) {
            if (run.from > shownOldFrom_) {
                beginRemoveRows(QModelIndex(), at(shownNew_), at(shownNew_ + run.from - shownOldFrom_ - 1));
                shownOldFrom_ = run.from;
                endRemoveRows();
            }
            if (run.to > shownNew_) {
                beginInsertRows(QModelIndex(), at(shownNew_), at(run.to - 1));
                shownNew_ = run.to;
                endInsertRows();
            }
            shownNew_ += run.count;
            shownOldFrom_ += run.count;
            while (changed != plan.changed.end() && *changed < shownNew_) {
                auto last = changed;
                while (last + 1 != plan.changed.end() && *(last + 1) == *last + 1 && *(last + 1) < shownNew_)
                    ++last;
                Q_EMIT dataChanged(index(at(*changed), 0), index(at(*last), lastColumn));
                changed = last + 1;
            }
        }
    }

    Snapshot shown_ = std::make_shared<const Rows>();
    // While setRows signals: the rows replacing shown_, of which the first shownNew_ are shown, followed
    // by shown_'s rows from shownOldFrom_ on.
    Snapshot incoming_;
    std::size_t shownNew_ = 0;
    std::size_t shownOldFrom_ = 0;
};

} // namespace orvanta::ui
