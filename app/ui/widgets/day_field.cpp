#include "app/ui/widgets/day_field.h"

#include "app/ui/format/screen_format.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace orvanta::ui {

namespace {

// A date format that reads one or two digits for the day and the month and four for the year.
QString lenientFormat(QString format)
{
    static const QRegularExpression day(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression month(QStringLiteral("(?<!M)MM(?!M)"));
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(day, QStringLiteral("d"));
    format.replace(month, QStringLiteral("M"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

bool isPrintable(const QKeyEvent* event)
{
    return !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

} // namespace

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

QDate DayField::typedDate(const QString& text) const
{
    const QString typed = text.simplified();
    const QLocale language = locale();
    QString abbreviated = displayFormat();
    abbreviated.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    QString full = abbreviated;
    full.replace(QStringLiteral("MMM"), QStringLiteral("MMMM"));
    for (const QString& format : {abbreviated, full, language.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = language.toDate(typed, lenientFormat(format));
        // A year of four digits: "14 set 202" is still being typed.
        if (date.isValid() && date.year() >= 1000 && date >= minimumDate() && date <= maximumDate())
            return date;
    }
    return {};
}

// Qt's own editing goes section by section and refuses a keystroke that does not fit the section it is
// in, so a date typed over the whole text would be lost key by key; while typing freely, any text is
// let through and it counts once it reads as a day.
QValidator::State DayField::validate(QString& input, int& pos) const
{
    if (!typingFreely_)
        return QDateEdit::validate(input, pos);
    return typedDate(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

QDateTime DayField::dateTimeFromText(const QString& text) const
{
    if (typingFreely_)
        if (const QDate typed = typedDate(text); typed.isValid())
            return QDateTime(typed, time());
    return QDateEdit::dateTimeFromText(text);
}

void DayField::keyPressEvent(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    if (!typingFreely_ && isPrintable(event) && edit->hasSelectedText() && edit->selectedText() == edit->text())
        typingFreely_ = true;
    if (typingFreely_) {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            finishTyping();
            break;
        case Qt::Key_Escape:
            typingFreely_ = false;
            edit->setText(textFromDateTime(dateTime()));
            edit->selectAll();
            return;
        default:
            // The line edit's own editing, without the sections' rules.
            QAbstractSpinBox::keyPressEvent(event);
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void DayField::focusOutEvent(QFocusEvent* event)
{
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

// Takes the typed day if the text reads as one, and shows the day in force in the field's own form.
void DayField::finishTyping()
{
    if (!typingFreely_)
        return;
    if (const QDate typed = typedDate(lineEdit()->text()); typed.isValid())
        setDate(typed);
    typingFreely_ = false;
    lineEdit()->setText(textFromDateTime(dateTime()));
}

} // namespace orvanta::ui
