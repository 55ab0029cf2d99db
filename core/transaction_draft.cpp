/*
 * Turns a stored movement into editable texts, and the edited texts back into a movement. Amounts
 * go out through draftAmountText with the locale's decimal separator and are read again by
 * AmountParser. The id and the recurring rule pass through unchanged, so an edited movement keeps
 * its identity, and converting one draft twice gives the same id.
 */
#include "core/transaction_draft.h"

#include "core/amount_parser.h"
#include "core/text.h"
#include "core/transaction_category.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace orvanta {

namespace {

std::string decimalSeparatorOf(std::string_view locale)
{
    // ICU takes a null-terminated string, which a view does not promise, hence the copy. If the
    // symbols cannot be loaded or the separator is empty, a point is used.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale
        = locale.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(std::string(locale).c_str());
    icu::DecimalFormatSymbols symbols(icuLocale, status);
    if (U_FAILURE(status)) {
        return ".";
    }
    std::string separator;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
    return separator.empty() ? "." : separator;
}

} // namespace

std::string draftAmountText(const Decimal& value, std::string_view separator)
{
    // Rounding comes first so that the resize below only pads and never cuts a digit that counts.
    // Half to even takes 0.125 to 0.12 and 0.135 to 0.14.
    std::string plain = value.rounded(2, Decimal::RoundingMode::bankers).toString();
    const auto point = plain.find('.');
    std::string integer = point == std::string::npos ? plain : plain.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);
    // With a comma as separator, 12 has no point, so its empty fraction becomes 00 and the text
    // 12,00; 1234.5 becomes 1234,50.
    fraction.resize(2, '0');
    return integer + std::string(separator) + fraction;
}

TransactionDraft::TransactionDraft(TransactionKind kind, Instant date, std::string categoryID, std::string accountID)
    : kind(kind)
    , date(date)
    , categoryID(std::move(categoryID))
    , accountID(std::move(accountID))
    , id_(Uuid::random())
    , isNew_(true)
{ }

TransactionDraft::TransactionDraft(const Transaction& t, std::string_view locale)
    : kind(t.kind)
    , date(t.date)
    , categoryID(t.categoryID)
    , note(t.note)
    , attachments(t.attachments())
    , accountID(t.accountID)
    , transferToAccountID(t.transferToAccountID)
    , shares(t.shares())
    , currency(t.currency())
    , id_(t.id)
    , isNew_(false)
    , recurringRuleID_(t.recurringRuleID)
{
    const std::string separator = decimalSeparatorOf(locale);
    amountText = draftAmountText(t.amount, separator);
    if (t.originalAmount()) {
        originalAmountText = draftAmountText(*t.originalAmount(), separator);
    }
}

std::optional<Decimal> TransactionDraft::parsedAmount() const
{
    auto value = AmountParser::parseDecimal(amountText);
    if (!value || *value <= Decimal(0)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Transaction> TransactionDraft::makeTransaction(const Calendar& calendar) const
{
    const auto amount = parsedAmount();
    if (!amount) {
        return std::nullopt;
    }
    // A currency of EUR is treated like none: the movement then gets neither a currency nor an
    // original amount, whatever originalAmountText holds.
    const bool foreign = currency.has_value() && *currency != "EUR";
    Transaction t;
    t.id = id_;
    t.amount = *amount;
    if (isTransfer()) {
        t.kind = TransactionKind::expense;
        t.categoryID = std::string(TransactionCategory::transferID);
    } else {
        t.kind = kind;
        t.categoryID = categoryID;
        // Shares left over from before the draft was switched to income or to a transfer are
        // dropped here.
        if (kind == TransactionKind::expense) {
            t.setShares(shares);
        }
    }
    t.date = noonOfDay(date, calendar);
    t.note = text::trimmed(note);
    t.setAttachments(attachments);
    t.accountID = accountID;
    t.recurringRuleID = recurringRuleID_;
    t.transferToAccountID = transferToAccountID;
    if (foreign) {
        t.setCurrency(currency);
        t.setOriginalAmount(AmountParser::parseDecimal(originalAmountText));
    }
    return t;
}

} // namespace orvanta
