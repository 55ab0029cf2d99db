#include "app/ui/widgets/day_field.h"

#include <QLocale>

namespace orvanta::ui {

namespace {

QString dayFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

DayField::DayField(const Calendar& calendar, QWidget* parent)
    : QDateEdit(parent)
    , calendar_(calendar)
{
    setCalendarPopup(true);
    setDisplayFormat(dayFormat());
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
