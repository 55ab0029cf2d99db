#pragma once
// The salary-day reminder: the salary day has passed and no salary is recorded this month. "Più tardi"
// puts it off until tomorrow; "Aggiungi stipendio" opens the editor on a new salary.

#include "app/ui/widgets/notice_banner.h"

class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SalaryDueBanner : public NoticeBanner {
    Q_OBJECT
public:
    explicit SalaryDueBanner(LedgerViewModel& model, QWidget* parent = nullptr);

    // Reads the reminder's day and the theme's colour again.
    void refresh();

    QPushButton* laterButton() const { return later_; }
    QPushButton* addButton() const { return add_; }

private:
    LedgerViewModel& model_;
    QPushButton* later_;
    QPushButton* add_;
};

} // namespace orvanta::ui
