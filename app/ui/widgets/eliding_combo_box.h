#pragma once
// A pop-up picker of names from the book (accounts, categories, a statement's columns): as wide as its
// choices while they fit, narrower when the form has less room, the chosen name then cut with an
// ellipsis on its face and whole in its tooltip; the open list shows every name whole. Screen readers
// hear the whole chosen name as the picker's value.

#include "app/ui/widgets/fitted_combo_box.h"

namespace orvanta::ui {

class ElidingComboBox : public FittedComboBox {
    Q_OBJECT
public:
    // No narrower than this many characters.
    static constexpr int minimumCharacters = 8;

    explicit ElidingComboBox(QWidget* parent = nullptr);

    // Caps the width the picker asks for, where a row of filters must not grow with a long name.
    void setMaximumHintWidth(int width);
    int maximumHintWidth() const { return maximumHintWidth_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The chosen name as the face shows it now.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int maximumHintWidth_ = QWIDGETSIZE_MAX;
};

} // namespace orvanta::ui
