#pragma once
// One row of a grouped form's section: a label leading and its field, or one widget across the row.
// Rows are parted by a thin separator in the theme's separator colour; hiding a row hides its label
// ("rowLabel") and field together. The text fields of one section's labelled rows start on one line:
// their labels share the width of the widest, within what each row leaves its label.

#include <QFont>
#include <QWidget>

class QLabel;

namespace orvanta::ui {

class GroupedFormRow : public QWidget {
    Q_OBJECT
public:
    // A labelled field. A field that grows sideways (a text field) fills the rest of the row; any other
    // sits at the trailing edge. The field is named for screen readers by the label, unless it already
    // has a name.
    GroupedFormRow(const QString& label, QWidget* field, QWidget* parent = nullptr);
    // One widget across the whole row (a row of buttons, a grid, a note).
    explicit GroupedFormRow(QWidget* content, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isLastShownRow() const;
    bool linesUpField() const;
    int oneLineWidth() const;
    int labelColumnWidth() const;
    void limitLabelWidth(int column);
    void relineSection();

    QLabel* label_ = nullptr;
    QWidget* field_;
    // The label's one-line width, kept for its text and font: a section relines itself on every row
    // shown, hidden or relaid, and measures each label each time.
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable int measuredWidth_ = 0;
};

} // namespace orvanta::ui
