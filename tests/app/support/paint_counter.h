#pragma once
// Counts the paint events, or the events of another type, of the objects it is installed on.

#include <QEvent>
#include <QObject>

namespace orvanta::test {

class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type)
        : type_(type)
    {
    }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
};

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
