#pragma once
// Decoration that screen readers pass over: badges and icons beside a text that carries the meaning.
// Qt Widgets has no "hidden from accessibility" flag, so a marked widget answers with an interface of
// no role, no name and the invisible state (AT-SPI then reports it neither visible nor showing).

#include <QAccessibleWidget>

namespace orvanta::ui {

class DecorativeAccessible : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* widget);

    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
};

// Marks the widget as decoration. Call it in the widget's constructor, before anything asks for its
// accessible interface (Qt keeps the first one it made).
void markDecorative(QWidget* widget);
bool isMarkedDecorative(const QObject* object);

} // namespace orvanta::ui
