#pragma once
// The application the screen benchmarks paint in: one per process, made on first use, in the style the
// program paints with (Fusion underneath, so every machine paints the same widgets).

#include "app/ui/theme/theme_style.h"

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace orvanta::bench {

namespace detail {

// The program's name and the platform are taken from the first call.
inline QApplication& application(const char* programName, bool offscreen)
{
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication* app = [offscreen] {
        if (offscreen)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* made = new QApplication(argc, argv);
        ui::installThemeStyle();
        return made;
    }();
    return *app;
}

} // namespace detail

// A screen benchmark's fixture, made on first use and never destroyed, like the application it paints in:
// at exit Qt's own statics can be gone before it, and a window destroyed then crashes.
template <typename Fixture> Fixture& lastingFixture()
{
    static Fixture& made = *new Fixture;
    return made;
}

inline QApplication& offscreenApplication(const char* programName)
{
    return detail::application(programName, true);
}

// On the platform the environment names (xcb on the display bench/screen_reader_session.py gives),
// with the desktop's accessibility bridge that comes with it.
inline QApplication& desktopApplication(const char* programName)
{
    return detail::application(programName, false);
}

// The window a page opens in, shown and painted before any page: its backing store belongs to the
// window, as the main window's does in the application, not to the page. One per process, of the size
// its first call asks.
inline QWidget& hostWindow(QSize size)
{
    static QWidget* made = [size] {
        auto* host = new QWidget;
        host->resize(size);
        host->show();
        QCoreApplication::processEvents();
        return host;
    }();
    return *made;
}

} // namespace orvanta::bench
