#pragma once
// Counts the paint events of the widgets it is installed on.

#include <QEvent>
#include <QObject>

namespace orvanta::test {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace orvanta::test
