#pragma once
// The column titles of a plan: caption text, semibold, in the secondary colour, over the card with a
// separator line under them. Nothing of the style's header buttons is drawn, so the titles sit on the
// card in every theme. The last title may keep room at its trailing end, clear of a scroll bar beside it.

#include <QHeaderView>

namespace orvanta::ui {

class PlanHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit PlanHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void setTrailingRoom(int room) { trailingRoom_ = room; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int trailingRoom_ = 0;
};

} // namespace orvanta::ui
