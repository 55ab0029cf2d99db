#pragma once
// The progress bar of a goal card: a pale capsule of the bar colour across the width, and over it from
// the leading edge a full capsule as wide as the progress (never narrower than 6, so an empty goal still
// shows where it starts). Screen readers meet a progress bar named "Avanzamento" whose value is the
// percentage.

#include <QColor>
#include <QWidget>

namespace orvanta::ui {

class GoalProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 8;
    static constexpr qreal minimumFill = 6;
    static constexpr qreal trackOpacity = 0.18;

    explicit GoalProgressBar(QWidget* parent = nullptr);

    // `progress` in 0…1.
    void setProgress(double progress, const QColor& color);
    double progress() const { return progress_; }
    const QColor& color() const { return color_; }
    // The filled width for the bar's current width.
    qreal filledWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
    QColor color_;
};

} // namespace orvanta::ui
