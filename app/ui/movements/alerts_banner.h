#pragma once
// The card of smart alerts on the movements page: a header "Avvisi" (with "Vedi tutti (n)" leading to
// the alerts page from three alerts on) and the first two alerts as rows, on a pale red card.

#include "core/smart_alerts.h"

#include <QWidget>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AlertRow;
class BlockHeader;
class RowList;

class AlertsBanner : public QWidget {
    Q_OBJECT
public:
    explicit AlertsBanner(LedgerViewModel& model, QWidget* parent = nullptr);

    // Rebuilds the rows whose alert differs from the one they show.
    void setAlerts(const std::vector<SmartAlert>& alerts);

    std::vector<AlertRow*> rows() const;
    // None with fewer than three alerts.
    QPushButton* showAllButton() const { return showAll_; }
    // The link and each row's buttons, in the order they are read. Made as alerts come, they join the
    // window's Tab chain at its end: the page puts them back in their place.
    std::vector<QWidget*> controls() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LedgerViewModel& model_;
    BlockHeader* header_;
    QVBoxLayout* rows_;
    QPushButton* showAll_ = nullptr;
    RowList* alertList_ = nullptr;
    std::vector<SmartAlert> shown_;
    bool filled_ = false;
};

} // namespace orvanta::ui
