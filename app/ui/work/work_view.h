#pragma once
// The work page: the salary-day reminder (on or off, the 5th, the 27th or another day of 1…28) and the
// periods out of work (report one, end the open one, edit or delete past ones in the unemployment
// editor). Reminder changes take effect at once through the model; switching the reminder on asks for
// notifications, and a note tells when nothing on this desktop can show them. Deleting a past period
// takes effect at once. A form in the grouped style on the theme's window colour.

#include "app/ui/work/unemployment_draft.h"
#include "core/unemployment_period.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class GroupedForm;
class GroupedFormRow;
class GroupedFormSection;
class PlainLabel;
class RowList;
class SecondaryLabel;
class SegmentedControl;
class SymbolLabel;
class UnemploymentEditor;

class WorkView : public QWidget {
    Q_OBJECT
public:
    // The quick days of the day picker, in order; any other day is "Un altro giorno".
    static constexpr int quickDays[] = {5, 27};
    static constexpr int lastChoosableDay = 28;

    explicit WorkView(LedgerViewModel& model, QWidget* parent = nullptr);

    // "Dal 3 mar 2026 al 5 mar 2026 · 3 giorni": both days counted.
    static QString periodTitle(const UnemploymentPeriod& period, const Calendar& calendar);

    // Brings the periods up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // The last answer about notifications said that none can be shown.
    bool notificationsDenied() const { return notificationsDenied_; }

    // Opens the editor on the draft; nothing while an editor is open.
    void openEditor(const UnemploymentDraft& draft);
    UnemploymentEditor* editor() const;

    QCheckBox* reminderToggle() const { return reminderToggle_; }
    SegmentedControl* dayOptions() const { return dayOptions_; }
    QComboBox* dayOfMonthPicker() const { return dayOfMonth_; }
    // Whether the rows are shown (their rows may be hidden while the page itself is not on screen).
    bool showsDayOptions() const;
    bool showsDayOfMonth() const;
    bool showsDeniedNote() const;
    SymbolLabel* deniedNote() const { return deniedNote_; }
    QPushButton* reportButton() const { return report_; }
    QPushButton* endButton() const { return end_; }
    QPushButton* editOpenButton() const { return editOpen_; }
    // "Stai lavorando." while no period is open.
    bool showsWorking() const;
    SymbolLabel* openPeriodLabel() const { return openLabel_; }
    SecondaryLabel* openPeriodNote() const { return openNote_; }
    bool showsOpenPeriod() const;
    // None while no period has ended.
    GroupedFormSection* pastSection() const { return past_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildReminderSection();
    void buildUnemploymentSection();
    void scheduleRefresh();
    void showReminder();
    void switchReminder(bool on);
    void chooseDay(int day);
    void setNotificationsDenied(bool denied);
    QWidget* pastRow(const UnemploymentPeriod& period);

    LedgerViewModel& model_;
    GroupedForm* form_;
    QCheckBox* reminderToggle_ = nullptr;
    SegmentedControl* dayOptions_ = nullptr;
    GroupedFormRow* dayOptionsRow_ = nullptr;
    QComboBox* dayOfMonth_ = nullptr;
    GroupedFormRow* dayOfMonthRow_ = nullptr;
    SymbolLabel* deniedNote_ = nullptr;
    GroupedFormRow* deniedRow_ = nullptr;
    GroupedFormRow* workingRow_ = nullptr;
    GroupedFormRow* reportRow_ = nullptr;
    QPushButton* report_ = nullptr;
    SymbolLabel* openLabel_ = nullptr;
    GroupedFormRow* openLabelRow_ = nullptr;
    SecondaryLabel* openNote_ = nullptr;
    GroupedFormRow* openNoteRow_ = nullptr;
    GroupedFormRow* openButtonsRow_ = nullptr;
    QPushButton* end_ = nullptr;
    QPushButton* editOpen_ = nullptr;
    GroupedFormSection* past_ = nullptr;
    std::vector<QWidget*> pastRows_;
    RowList* pastList_ = nullptr;
    std::vector<UnemploymentPeriod> shownPeriods_;
    bool periodsShown_ = false;
    QPointer<UnemploymentEditor> editor_;
    bool notificationsDenied_ = false;
    bool reminderWasOn_ = false;
    bool syncing_ = false;
    bool pending_ = false;
};

} // namespace orvanta::ui
