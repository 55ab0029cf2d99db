#pragma once
// A picker whose items are names from the book: as wide as its longest item up to a cap, the chosen
// name elided at its end when longer, with the whole name in the tooltip (a reader hears it whole
// through the picker's value).

#include <QComboBox>

namespace orvanta::ui {

class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int maximumHintWidth = 240;

    explicit ElidingComboBox(QWidget* parent = nullptr);

    // The text the closed picker shows for its current item.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textRect() const;
    void followCurrent();
};

} // namespace orvanta::ui
