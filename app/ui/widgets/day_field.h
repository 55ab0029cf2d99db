#pragma once
// A date picker that shows and stores a day only, as the rows beside it write days: the abbreviated date
// of the application's language ("15 dic 2026", "Dec 15, 2026") with its month names, and a calendar
// popup. Days go in and out as instants of a calendar (a day reads back at 12:00), so forms
// never meet the time of day the platform's date types carry.
// Typing over the whole date shown (selected by Ctrl+A, a triple click) writes a date freely, as the
// field shows it, with the month in full, or in the language's numeric form ("14 set 2026",
// "14 settembre 2026", "14/9/2026"): it is taken once it reads as a day, on Tab, Return or leaving the
// field; a text that is no date leaves the day as it was, and Escape goes back to it.

#include "core/calendar.h"

#include <QDateEdit>

namespace orvanta::ui {

class DayField : public QDateEdit {
    Q_OBJECT
public:
    explicit DayField(const Calendar& calendar, QWidget* parent = nullptr);

    // The day of `t` in the field's calendar.
    void setDay(Instant t);
    // 12:00 of the day shown.
    Instant day() const;
    // No day before the one of `t` can be chosen.
    void setMinimumDay(Instant t);

    // The calendar day of an instant, and 12:00 of a day.
    static QDate dateOf(Instant t, const Calendar& calendar);
    static Instant noonOf(QDate day, const Calendar& calendar);

Q_SIGNALS:
    // The user or the program moved the field to another day (12:00 of it).
    void dayChanged(Instant day);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The day a freely typed text names in the field's language, or an invalid date.
    QDate typedDate(const QString& text) const;
    void finishTyping();

    Calendar calendar_;
    // The whole date was typed over: the text is free until it is taken or dropped.
    bool typingFreely_ = false;
};

} // namespace orvanta::ui
