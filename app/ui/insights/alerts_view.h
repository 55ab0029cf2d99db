#pragma once
// The alerts page: the smart alerts of the book (each with "Vedi" and "Ignora"), or a line saying all
// is well; which of the four kinds are looked for; and whether new alerts also come as desktop
// notifications. Every switch takes effect at once through the model, which keeps them in the
// settings. A form in the grouped style on the theme's window colour.

#include "core/smart_alerts.h"

#include <QWidget>
#include <map>
#include <vector>

class QCheckBox;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AlertRow;
class GroupedForm;
class GroupedFormSection;
class RowList;
class SymbolLabel;

class AlertsView : public QWidget {
    Q_OBJECT
public:
    explicit AlertsView(LedgerViewModel& model, QWidget* parent = nullptr);

    // "Spesa insolita in una categoria", …: the kind's switch title.
    static QString alertKindTitle(SmartAlert::Kind kind);

    // Brings the alert list up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    std::vector<AlertRow*> rows() const;
    // "Nessun avviso: va tutto bene." is shown.
    bool showsAllClear() const;
    QCheckBox* kindToggle(SmartAlert::Kind kind) const { return kindToggles_.at(kind); }
    QCheckBox* notificationToggle() const { return notifications_; }

private:
    void scheduleRefresh();
    // Builds the rows from the alerts last read.
    void fill();
    void showSettings();

    LedgerViewModel& model_;
    GroupedForm* form_;
    GroupedFormSection* alertsSection_ = nullptr;
    SymbolLabel* allClear_ = nullptr;
    std::vector<AlertRow*> rows_;
    RowList* alertList_ = nullptr;
    std::map<SmartAlert::Kind, QCheckBox*> kindToggles_;
    QCheckBox* notifications_ = nullptr;
    std::vector<SmartAlert> shown_;
    bool filled_ = false;
    bool syncing_ = false;
    bool pending_ = false;
};

} // namespace orvanta::ui
