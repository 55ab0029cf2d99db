#pragma once
// The prominent button of a view (the one action of an empty state, "Riavvia ora"): filled with the
// theme's accent, its text white. It follows theme changes.

#include <QPushButton>

namespace orvanta::ui {

class ProminentButton : public QPushButton {
    Q_OBJECT
public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
};

} // namespace orvanta::ui
