#pragma once
// The prominent button of a view (the one action of an empty state, "Riavvia ora"): a rounded face
// filled with the theme's accent, its text white, and room around it for the focus ring. It follows
// theme changes.

#include <QPushButton>

namespace orvanta::ui {

class ProminentButton : public QPushButton {
    Q_OBJECT
public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);

    // The face's colour in the theme in force: the accent (as deep as white text needs), deeper while
    // pressed; a plain button face while disabled. The text reads at 4.5:1 on it either way.
    QColor faceColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta::ui
