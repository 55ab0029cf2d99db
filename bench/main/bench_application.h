#pragma once
// The offscreen application the screen benchmarks paint in: one per process, made on first use, in the
// Fusion style so every machine paints the same widgets.

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <string>

namespace orvanta::bench {

// The program's name is taken from the first call.
inline QApplication& offscreenApplication(const char* programName)
{
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* made = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        return made;
    }();
    return *app;
}

} // namespace orvanta::bench
