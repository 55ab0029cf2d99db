#pragma once
// The editable form of a loan: texts as typed, the rest as the loan holds it. A new draft starts from
// 240 months on the main account in the category "casa", with the instalments recorded; one made from
// a stored loan writes its principal with up to two decimals and its rate with every fraction digit it
// has, so saving it untouched stores the same figures.

#include "core/calendar.h"
#include "core/loan.h"
#include "core/uuid.h"

#include <QString>
#include <string>

namespace orvanta::ui {

struct LoanDraft {
    Uuid id;
    bool isNew = true;
    QString name;
    QString principalText;
    QString rateText; // empty reads 0
    int months = 240;
    Instant firstPayment {};
    std::string accountID;
    std::string categoryID;
    bool createRecurring = true;

    // "Nuovo prestito…": the first instalment now.
    static LoanDraft fresh(Instant now);
    static LoanDraft from(const Loan& loan);

    // The loan the texts give, or nothing when the principal is unreadable or not above zero, the rate
    // unreadable, or the months below one. No rule id: the editor takes it from the stored loan.
    std::optional<Loan> parsedLoan() const;
};

} // namespace orvanta::ui
