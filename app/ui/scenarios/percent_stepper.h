#pragma once
// The stepper of a what-if percentage: whole percent from −100 to +300 in steps of 5, so both ends are
// reached exactly. It shows its value as the locale's percentage with the sign always written ("+10%",
// "+0%", "-20%"), in digits of equal width, aligned to the trailing edge. The value changes only by
// stepping (the arrows, Up and Down, Page Up and Page Down); the text cannot be typed over. The wheel
// steps only once the stepper has focus, so scrolling the page never changes a figure by accident.

#include <QSpinBox>

namespace orvanta::ui {

class PercentStepper : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int lowest = -100;
    static constexpr int highest = 300;
    static constexpr int step = 5;

    explicit PercentStepper(QWidget* parent = nullptr);

    // The value as a fraction (0.1 for +10 %), and from one, rounded to whole percent and kept in range.
    double fraction() const;
    void setFraction(double fraction);

protected:
    QString textFromValue(int value) const override;
    // The shown text is never read back: only stepping sets the value.
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace orvanta::ui
