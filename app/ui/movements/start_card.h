#pragma once
// A large clickable card of the empty month: a badge, a title and a short text. The whole card is one
// button (a click anywhere on it, Space or Return when focused, runs it); while the pointer is over it a
// border in the card's tint shows.

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace orvanta::ui {

class IconBadge;

class StartCard : public QAbstractButton {
    Q_OBJECT
public:
    StartCard(const QString& symbol, const QColor& tint, const QString& title, const QString& text,
        QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    const QColor& tint() const { return tint_; }
    void setTint(const QColor& tint);
    // The hover border's colour: the tint at 60 %, or transparent.
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor tint_;
    IconBadge* badge_;
    bool hovered_ = false;
};

} // namespace orvanta::ui
