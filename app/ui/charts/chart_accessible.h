#pragma once
// What a drawn chart tells a screen reader: a list named by the chart with one item per mark it draws
// (a bar, a slice, a month), each item named with its figures and placed where the mark is. The item
// the chart highlights is the selected one; while the chart has the keyboard it is also the focused one,
// so moving the highlight with the keys is heard.
//
// A chart widget derives from ChartReading as well as QWidget; Qt then builds this interface for it.

#include <QRect>
#include <QString>

class QWidget;

namespace orvanta::ui {

class ChartReading {
public:
    virtual ~ChartReading() = default;

    virtual int readingCount() const = 0;
    // The item's name: what the mark stands for and its figures.
    virtual QString readingText(int index) const = 0;
    // Where the mark lies, in the widget's coordinates.
    virtual QRect readingRect(int index) const = 0;
    // The highlighted item, -1 for none.
    virtual int readingCurrent() const { return -1; }

    // Registers the interface with Qt; chart constructors call it first, before anything can ask for
    // their interface.
    static void install();
    // Tells readers that the items changed (call after new figures).
    static void itemsChanged(QWidget* chart);
    // Tells readers that the highlight moved (call after the highlight changed).
    static void currentChanged(QWidget* chart);
};

} // namespace orvanta::ui
