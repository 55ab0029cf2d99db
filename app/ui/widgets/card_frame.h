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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
};

} // namespace orvanta::ui
