/*
 * Turns a loan into editable texts and back: fresh() and from() fill a draft, and parsedLoan()
 * reads the texts into a Loan again, giving nothing when a figure cannot be used.
 */
#include "app/ui/wealth/loan_draft.h"

#include "core/account.h"
#include "core/amount_parser.h"
#include "core/formatting.h"

namespace orvanta::ui {

LoanDraft LoanDraft::fresh(Instant now)
{
    LoanDraft draft;
    draft.id = Uuid::random();
    draft.firstPayment = now;
    draft.accountID = std::string(Account::mainID);
    draft.categoryID = "casa";
    return draft;
}

LoanDraft LoanDraft::from(const Loan& loan)
{
    LoanDraft draft;
    // The id is kept so that LoanEditor::save() can find the stored loan again; of its rule the
    // draft holds just whether there is one.
    draft.id = loan.id;
    draft.isNew = false;
    draft.name = QString::fromStdString(loan.name);
    draft.principalText = QString::fromStdString(format::plainNumber(loan.principal, 0, 2));
    // Every fraction digit: the rate field reads its last separator as the decimal point.
    draft.rateText = QString::fromStdString(format::plainNumber(loan.annualRate, 0, 38));
    draft.months = loan.months;
    draft.firstPayment = loan.firstPayment;
    draft.accountID = loan.accountID;
    draft.categoryID = loan.categoryID;
    draft.createRecurring = loan.recurringRuleID.has_value();
    return draft;
}

std::optional<Loan> LoanDraft::parsedLoan() const
{
    const std::optional<Decimal> principal = AmountParser::parse(principalText.toStdString());
    if (!principal)
        return std::nullopt;
    const std::optional<Decimal> rate = AmountParser::parseRate(rateText.toStdString());
    // A principal of exactly 0 is refused, while a rate of 0 is not excluded here.
    if (!rate || !(Decimal(0) < *principal) || months < 1)
        return std::nullopt;
    return Loan {id, name.toStdString(), *principal, *rate, months, firstPayment, accountID, categoryID, std::nullopt};
}

} // namespace orvanta::ui
