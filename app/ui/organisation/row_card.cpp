#include "app/ui/organisation/row_card.h"

#include "app/ui/organisation/row_divider.h"
#include "app/ui/widgets/focus_keeping.h"

#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

RowCard::RowCard(qreal cornerRadius, int verticalInset, int dividerInset, QWidget* parent)
    : CardFrame(cornerRadius, parent)
    , layout_(new QVBoxLayout(this))
    , dividerInset_(dividerInset)
{
    layout_->setContentsMargins(0, verticalInset, 0, verticalInset);
    layout_->setSpacing(0);
}

QWidget* RowCard::row(const std::string& id) const
{
    const auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second;
}

std::vector<QWidget*> RowCard::shownRows() const
{
    std::vector<QWidget*> shown;
    shown.reserve(ids_.size());
    for (const std::string& id : ids_)
        shown.push_back(rows_.at(id));
    return shown;
}

bool RowCard::drops(const std::vector<std::string>& ids) const
{
    return std::any_of(ids_.begin(), ids_.end(),
        [&ids](const std::string& id) { return std::find(ids.begin(), ids.end(), id) == ids.end(); });
}

void RowCard::addRow(const std::string& id, QWidget* row)
{
    row->setParent(this);
    row->hide();
    rows_[id] = row;
}

void RowCard::arrange(std::vector<std::string> ids)
{
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
            ++it;
            continue;
        }
        // Later, not now: the row may be where the event being handled came from.
        it->second->hide();
        it->second->deleteLater();
        it = rows_.erase(it);
    }
    if (ids == ids_)
        return;
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    for (QWidget* divider : dividers_)
        delete divider;
    dividers_.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            auto* divider = new RowDivider(dividerInset_, this);
            dividers_.push_back(divider);
            layout_->addWidget(divider);
        }
        QWidget* shown = rows_.at(ids[i]);
        layout_->addWidget(shown);
        shown->show();
    }
    ids_ = std::move(ids);
    // A row made after the page (a new account, a new category) comes last in the window's chain, past
    // the rows below it and the cards after this one.
    placeInTabOrder(*this, shownRows());
}

} // namespace orvanta::ui
