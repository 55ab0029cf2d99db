#pragma once
// The bordered button that starts a new movement: its title with a symbol in the button's tint. It has
// no shortcut of its own (the window's menus carry those).

#include <QColor>
#include <QPushButton>
#include <QString>

namespace orvanta::ui {

class QuickAddButton : public QPushButton {
    Q_OBJECT
public:
    QuickAddButton(const QString& title, const QString& symbol, const QColor& tint, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    const QColor& tint() const { return tint_; }
    void setTint(const QColor& tint);

private:
    QString symbol_;
    QColor tint_;
};

} // namespace orvanta::ui
