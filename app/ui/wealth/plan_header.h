#pragma once
// The column titles of a plan: caption text, semibold, in the secondary colour, over the card with a
// separator line under them. Nothing of the style's header buttons is drawn, so the titles sit on the
// card in every theme.

#include <QHeaderView>

namespace orvanta::ui {

class PlanHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit PlanHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta::ui
