#pragma once
// The thin line between two rows of a card, in the theme's separator colour, inset from the card's
// leading edge like the rows' text.

#include <QWidget>

namespace orvanta::ui {

class RowDivider : public QWidget {
    Q_OBJECT
public:
    explicit RowDivider(int leadingInset = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int inset_;
};

} // namespace orvanta::ui
