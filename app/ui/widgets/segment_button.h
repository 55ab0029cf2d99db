#pragma once
// One segment of a SegmentedControl: a checkable, mutually exclusive button (screen readers hear a
// radio button by its text). It paints only its own face; the control paints the track behind it.

#include <QAbstractButton>

namespace orvanta::ui {

class SegmentButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SegmentButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace orvanta::ui
