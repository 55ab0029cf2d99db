#pragma once
// Widgets set apart for an accessibility factory. Qt asks every installed factory about every object it
// makes an interface for; a set answers that at once, where reading a dynamic property first walks the
// object's meta-objects.

#include <QObject>
#include <QSet>
#include <QWidget>

namespace orvanta::ui {

class MarkedWidgets {
public:
    void mark(QWidget* widget)
    {
        if (marked_.contains(widget))
            return;
        marked_.insert(widget);
        // A later widget may be given the same address.
        QObject::connect(widget, &QObject::destroyed, widget, [this](QObject* gone) { marked_.remove(gone); });
    }
    bool contains(const QObject* object) const { return object != nullptr && marked_.contains(object); }

private:
    QSet<const QObject*> marked_;
};

} // namespace orvanta::ui
