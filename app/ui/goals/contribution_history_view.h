#pragma once
// The contribution history of a goal card: one row per contribution, as tall as its rows (the card's
// page scrolls, not the list). A click on a row's minus symbol, or Delete on the current row, asks for
// that contribution to go; the card removes it at once. A contribution added or removed repaints the rows
// from its own down, not the whole list.

#include <QTreeView>
#include <optional>

#ifndef Q_MOC_RUN
#include "core/uuid.h"
#endif

namespace orvanta::ui {

class ContributionListModel;

class ContributionHistoryView : public QTreeView {
    Q_OBJECT
public:
    explicit ContributionHistoryView(ContributionListModel& rows, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void doItemsLayout() override;

Q_SIGNALS:
    void deleteRequested(const Uuid& contributionID);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitRows();
    void noteChangeFrom(int row);

    ContributionListModel& rows_;
    // Since the last layout: the first row inserted, removed or changed, or every row (a reset).
    std::optional<int> changedFrom_;
    bool changedAll_ = false;
};

} // namespace orvanta::ui
