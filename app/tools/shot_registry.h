#pragma once
// The screenshot tool's shot lists. Each area keeps its own in app/tools/shots/<area>.cpp, a file that
// defines one ShotArea at namespace scope; the tool links those files itself (not through a library,
// which would drop objects nothing refers to), so a new area joins by adding its file.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace orvanta {
class LedgerViewModel;
class SettingsStore;
} // namespace orvanta

namespace orvanta::tools {

// What a shot's widget may be built on: the tool's settings (the theme is stored there) and a real model
// showing the sample book, so a screen's shots show real rows.
struct ShotContext {
    SettingsStore& settings;
    LedgerViewModel& model;
};

struct Shot {
    QString name;
    int width;
    // The widget, new for every theme; the tool owns and deletes it.
    std::function<QWidget*(ShotContext&)> make;
    // Drawn on the window colour with a margin, as a page shows it; a window of its own (a message box)
    // is taken as it is.
    bool onBackdrop = true;
};

struct ShotList {
    QString area;
    std::vector<Shot> shots;
};

class ShotArea {
public:
    ShotArea(QString area, std::vector<Shot> shots);
};

// Every area's list, sorted by area.
std::vector<ShotList> registeredShots();

} // namespace orvanta::tools
