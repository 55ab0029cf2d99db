#include "app/ui/widgets/day_field.h"

#include "app/ui/format/screen_format.h"

namespace orvanta::ui {

DayField::DayField(const Calendar& calendar, QWidget* parent)
    : QDateEdit(parent)
    , calendar_(calendar)
{
    setCalendarPopup(true);
    // The application's language, not the process's locale: before (or without) a default locale the
    // field would otherwise show "15 Dec 2026" beside rows that say "15 dic 2026".
    setLocale(fmt::formattingLocale());
    setDisplayFormat(fmt::abbreviatedDateFieldFormat());
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (date.isValid())
            Q_EMIT dayChanged(noonOf(date, calendar_));
    });
}

QDate DayField::dateOf(Instant t, const Calendar& calendar)
{
    const DateComponents parts = calendar.components(t);
    return QDate(parts.year, parts.month, parts.day);
}

Instant DayField::noonOf(QDate day, const Calendar& calendar)
{
    return calendar.date(day.year(), day.month(), day.day(), 12);
}

void DayField::setDay(Instant t)
{
    setDate(dateOf(t, calendar_));
}

Instant DayField::day() const
{
    return noonOf(date(), calendar_);
}

void DayField::setMinimumDay(Instant t)
{
    setMinimumDate(dateOf(t, calendar_));
}

} // namespace orvanta::ui
