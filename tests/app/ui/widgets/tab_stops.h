#pragma once
// A window's Tab stops as a keyboard user meets them, and what is wrong with each: a stop must be a
// control the user sees, that a reader can name, and that looks otherwise while it has the focus than
// once Tab has moved on. Qt's own word is not enough: a view says its current cell has the focus whether
// the view has it or not, and a stop that draws nothing says nothing to the eye.

#include "app/ui/theme/theme_style.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::test {

struct TabWalk {
    std::vector<QPointer<QWidget>> stops;
    // One line per fault: what the stop is and what is wrong with it.
    QStringList faults;
};

inline QString describeStop(const QWidget* stop)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(stop));
    return QStringLiteral("%1 %2 «%3»")
        .arg(QString::fromLatin1(stop->metaObject()->className()), stop->objectName(),
            reader ? reader->text(QAccessible::Name) : QString());
}

// Where the keyboard is, for a failure's message.
inline std::string focusDescription()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? describeStop(focus).toStdString() : std::string("nothing");
}

// Shows `page` in `window` beside a button standing for what lies outside the page (the sidebar, in the
// main window), which Qt hands the focus to past the page's last control; answers the button.
inline QPushButton* showBesideOutside(QWidget& window, QWidget* page)
{
    auto* outside = new QPushButton(QStringLiteral("Fuori"), &window);
    outside->setObjectName(QStringLiteral("outside"));
    auto* row = new QHBoxLayout(&window);
    row->addWidget(outside);
    row->addWidget(page, 1);
    window.resize(1100, 800);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return outside;
}

// A fixture whose page, made over the model, is shown beside a button standing for what lies outside it
// (`outside`), then settled as the fixture settles.
template <typename Fixture, typename Page> class PageBesideOutside : public Fixture {
public:
    template <typename Shown = Page> Shown* showBesideOutside(LedgerViewModel& model, QWidget& window)
    {
        auto* page = new Shown(model);
        outside = test::showBesideOutside(window, page);
        Fixture::settle();
        return page;
    }

    QPushButton* outside = nullptr;
};

// The stop's rectangle in the window, with room around it for a ring its parent draws (a segmented
// control rings all its segments).
inline QRect stopArea(const QWidget* stop, const QWidget& window)
{
    return QRect(stop->mapTo(&window, QPoint(0, 0)), stop->size()).adjusted(-4, -4, 4, 4) & window.rect();
}

// Whether two paintings of one area are the same outside `leftOut` (in the area's coordinates).
inline bool sameOutside(const QImage& a, const QImage& b, const QRect& leftOut)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!leftOut.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Tab from the window's start once round (it stops where it began, or after `most` stops), checking each
// stop in the program's own style (Fusion alone draws no focus on a flat button): what the area of a stop
// shows with the focus must differ from what it shows once Tab has gone on (the next stop's own area left
// out). The window must be shown and active. No stop at all gives an empty walk.
inline TabWalk walkTabStops(QWidget& window, int most = 200)
{
    ui::installThemeStyle();
    TabWalk walk;
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    if (first == &window)
        return walk;
    QWidget* at = first;
    while (at && static_cast<int>(walk.stops.size()) < most) {
        walk.stops.emplace_back(at);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(at);
        if (!reader || reader->text(QAccessible::Name).trimmed().isEmpty())
            walk.faults << describeStop(at) + QStringLiteral(": no name");
        const QRect shown(at->mapTo(&window, QPoint(0, 0)), at->size());
        if (!at->isVisible() || at->visibleRegion().isEmpty() || !window.rect().intersects(shown))
            walk.faults << describeStop(at) + QStringLiteral(": not in view");
        const QRect area = stopArea(at, window);
        const QImage focused = window.grab(area).toImage();
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // A page scrolled to bring the next stop into view moved this one: nothing to compare.
        if (next && next != at && stopArea(at, window) == area) {
            // A next stop holding this one (a container taking a stop, a fault of its own) leaves nothing.
            const QRect nextArea = stopArea(next, window).translated(-area.topLeft());
            if (!nextArea.contains(QRect(QPoint(0, 0), area.size()))
                && sameOutside(focused, window.grab(area).toImage(), nextArea))
                walk.faults << describeStop(at) + QStringLiteral(": looks the same with the focus and without");
        }
        at = next;
        if (at == first)
            break;
    }
    return walk;
}

} // namespace orvanta::test
