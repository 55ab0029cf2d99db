/*
 * Shows a notice with two buttons that pass the user's choice to the model: put the salary
 * reminder off, or record the salary. The banner keeps no state about the reminder; its message
 * and tint are read again on each refresh.
 */
#include "app/ui/movements/salary_due_banner.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/theme/theme_manager.h"

#include <QPushButton>

namespace orvanta::ui {

SalaryDueBanner::SalaryDueBanner(LedgerViewModel& model, QWidget* parent)
    : NoticeBanner(QStringLiteral("briefcase.fill"), themePalette().income.color(), {}, parent)
    , model_(model)
    , later_(new QPushButton(appText("Più tardi")))
    , add_(new QPushButton(appText("Aggiungi stipendio")))
{
    setObjectName(QStringLiteral("salaryDueBanner"));
    later_->setObjectName(QStringLiteral("salaryLaterButton"));
    add_->setObjectName(QStringLiteral("salaryAddButton"));
    for (QPushButton* button : {later_, add_}) {
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
    }
    // The prominent action.
    add_->setDefault(true);
    addAction(later_);
    addAction(add_);
    connect(later_, &QPushButton::clicked, this, [this] { model_.postponeSalaryReminder(); });
    connect(add_, &QPushButton::clicked, this, [this] { model_.recordSalary(); });
    // The base class was given an empty message, so this call puts in the first text.
    refresh();
}

void SalaryDueBanner::refresh()
{
    setTint(themePalette().income.color());
    // The cast matches the %lld placeholder; a reminder day of 27 gives "(il 27)".
    setMessage(appText("È passato il giorno dello stipendio (il %lld): non l'hai ancora registrato questo mese.",
        {static_cast<long long>(model_.salaryReminder().day)}));
}

} // namespace orvanta::ui
