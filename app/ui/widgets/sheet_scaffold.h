#pragma once
// The frame of every editing sheet, so order, spacing and the look of a refusal live in one place: a
// window-modal dialog with a title, a grouped form (sections of labelled rows, scrolling when the screen
// is too short), one refusal row and the buttons, laid out by QDialogButtonBox in the desktop's order.
//
//     class GoalEditor : public SheetScaffold {
//         GoalEditor(...) : SheetScaffold(appText("Nuovo obiettivo"), appText("Crea"), parent)
//         {
//             GroupedFormSection* main = addSection();
//             main->addRow(appText("Nome"), name_);
//             placeRefusalIn(main);                 // the message under the fields (else a section of its own)
//             addSection(appText("Simbolo"))->addRow(grid_);
//             connect(this, &SheetScaffold::confirmRequested, this, &GoalEditor::save);
//         }
//         void save() { if (auto refusal = model_.saveGoal(goal)) setRefusal(*refusal); else accept(); }
//     };
//
// What the scaffold does for every sheet:
// - The confirm button is the default: Return presses it from any field. A focused button takes Return
//   itself (so Return on a focused "Annulla" cancels, as on the desktop). Escape and "Annulla" reject.
//   Tab goes from the last field through the buttons in the order they stand.
// - The sheet is as wide as given and as tall as its form needs, up to the screen's height; it refits
//   whenever rows are shown or hidden or the refusal changes. It is never smaller than its content
//   allows, and a custom palette's window colour lies behind it.
// - A refusal is plain text, wraps, keeps every typed value, and reaches 4.5:1 against its card in every
//   theme: in the caption font and the secondary colour, or in red for the sheets that ask for it. Screen
//   readers hear it as an alert each time one is set.
// - Object names for tests and the accessibility tree: "sheetForm", "refusalRow", "refusalLabel",
//   "cancelButton", "confirmButton", "destructiveButton", "sheetButtons".

#include <QDialog>
#include <QString>
#include <optional>

class QDialogButtonBox;
class QPushButton;

namespace orvanta::ui {

class GroupedForm;
class GroupedFormRow;
class GroupedFormSection;
class PlainLabel;

class SheetScaffold : public QDialog {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 420;

    enum class RefusalTone {
        note, // caption font, secondary colour: the editors' own style
        alert, // red: only where a screen asks for it
    };

    SheetScaffold(
        const QString& title, const QString& confirmText, QWidget* parent = nullptr, int width = defaultWidth);

    GroupedForm* form() const { return form_; }
    // Appends a section to the form; empty texts give no caption.
    GroupedFormSection* addSection(const QString& header = {}, const QString& footer = {});

    // Makes the refusal row the next row of `section` (call it where the message belongs, once). A sheet
    // that never calls it shows the refusal in a section of its own under the others.
    void placeRefusalIn(GroupedFormSection* section);
    // Shows the message (verbatim, as plain text) or, with none or an empty one, hides the row.
    void setRefusal(const std::optional<QString>& message);
    void clearRefusal() { setRefusal(std::nullopt); }
    // The message shown, or empty.
    QString refusal() const;
    void setRefusalTone(RefusalTone tone);
    RefusalTone refusalTone() const { return tone_; }
    // The refusal's colour in the theme in force: readable on the card it lies on.
    QColor refusalColor() const;

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }
    QDialogButtonBox* buttonBox() const { return buttons_; }
    void setConfirmText(const QString& text);
    // A destructive action ("Elimina"), placed by the button box where the desktop puts one.
    QPushButton* addDestructiveButton(const QString& text);

    // Lays the sheet out again at its width (the scaffold calls it itself on layout changes).
    void fitHeight();

Q_SIGNALS:
    // The confirm button was pressed (by click, Space, or Return anywhere in the sheet). The sheet
    // decides: accept() to close, or setRefusal() to stay open.
    void confirmRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void orderButtonTabs();
    void applyRefusalStyle();
    void settleLayouts();

    GroupedForm* form_;
    GroupedFormSection* ownRefusalSection_ = nullptr;
    GroupedFormRow* refusalRow_ = nullptr;
    PlainLabel* refusalLabel_;
    QWidget* buttonRow_;
    QDialogButtonBox* buttons_;
    QPushButton* cancel_;
    QPushButton* confirm_;
    RefusalTone tone_ = RefusalTone::note;
    int width_;
};

} // namespace orvanta::ui
