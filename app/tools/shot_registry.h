#pragma once
// The screenshot tool's shot lists. Each area keeps its own in app/tools/shots/<area>.cpp, a file that
// defines one ShotArea at namespace scope; the tool links those files itself (not through a library,
// which would drop objects nothing refers to), so a new area joins by adding its file.
//
// Every page with rows also shows how it holds very long names and a small window: give its shot
//     {QStringLiteral("accounts"), 760, accountsPage, true, tools::pageVariants}
// and the tool renders, beside "<theme>-accounts.png":
//     "<theme>-accounts-long.png"     at the shot's width, on the long-name book (long_name_book.h);
//     "<theme>-accounts-narrow.png"   at narrowWidth, on the long-name book;
//     "<theme>-accounts-1024x640.png" at exactly 1024 × 640 (scrolling as the page would), on the sample.
// A shot that adds records of its own (a goal, a person) reads context.longNames and names them with
// tools::longText(...) there. `orvanta-screenshots --english OUT` renders everything in English too.

#include <QSize>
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
// showing the sample book, so a screen's shots show real rows; in the long-name renderings the model
// holds the long-name book instead and `longNames` is true.
struct ShotContext {
    SettingsStore& settings;
    LedgerViewModel& model;
    bool longNames = false;
};

// Further renderings of a shot (flags, combined with |).
enum ShotVariant : unsigned {
    longNameVariant = 1u << 0, // "-long": the long-name book at the shot's width
    narrowVariant = 1u << 1, // "-narrow": the long-name book at narrowWidth
    smallWindowVariant = 1u << 2, // "-1024x640": exactly smallWindow, on the sample book
};
// Every page with rows takes all three.
inline constexpr unsigned pageVariants = longNameVariant | narrowVariant | smallWindowVariant;
// A page beside the sidebar in the smallest main window (820 less the sidebar's 220).
inline constexpr int narrowWidth = 600;
inline constexpr QSize smallWindow {1024, 640};

struct Shot {
    QString name;
    int width;
    // The widget, new for every theme; the tool owns and deletes it.
    std::function<QWidget*(ShotContext&)> make;
    // Drawn on the window colour with a margin, as a page shows it; a window of its own (a message box)
    // is taken as it is.
    bool onBackdrop = true;
    // ShotVariant flags.
    unsigned variants = 0;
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
