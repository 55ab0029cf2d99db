#pragma once
// A card: the theme's card background behind its children.

#include <QWidget>

namespace orvanta::ui {

// A container that lays the card background behind its children. It adds no margins of its own.
class CardFrame : public QWidget {
    Q_OBJECT
public:
    explicit CardFrame(qreal cornerRadius, QWidget* parent = nullptr);
    qreal cornerRadius() const { return cornerRadius_; }

    // For a card whose rows keep their place from the top as it grows or shrinks: a change of height
    // repaints what it uncovers and the card's bottom edge, not every row above. A change of width still
    // repaints it whole.
    void keepPaintingOnResize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal cornerRadius_;
    bool keepsPainting_ = false;
};

} // namespace orvanta::ui
