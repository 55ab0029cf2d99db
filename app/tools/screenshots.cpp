// Renders every area's shots in each of the five themes to PNG files, so anyone can look at them:
//   orvanta-screenshots OUTPUT_FOLDER [AREA...]
// writes OUTPUT_FOLDER/<area>/<theme>-<shot>.png. The surroundings are the widget suites' own, and a
// real model shows the sample book, dated 15 March 2026 in Rome.

#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/tools/offscreen_environment.h"
#include "app/tools/shot_registry.h"
#include "app/ui/theme/theme_manager.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QSettings>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <memory>

using namespace orvanta;
using namespace orvanta::tools;

// Leaks inside the desktop libraries Qt loads (fontconfig's caches, D-Bus) are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}

namespace {

// A window-like backdrop: the theme's window colour, as a page lies on it.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Window)); }
};

// Lays the widget out at the width, as tall as its content needs there, and writes what it paints; a
// widget without a width keeps the size it takes itself.
bool save(QWidget& widget, const QString& file, int width)
{
    widget.ensurePolished();
    widget.show();
    if (width <= 0) {
        // A window of its own sizes itself when shown.
        QCoreApplication::processEvents();
        const bool ok = widget.grab().save(file);
        widget.hide();
        return ok;
    }
    widget.resize(width, 10);
    int height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : -1;
    if (height < 0 && widget.layout())
        height = widget.layout()->totalHeightForWidth(width);
    if (height < 0)
        height = widget.sizeHint().height();
    widget.resize(width, std::max(height, 1));
    QCoreApplication::processEvents();
    const bool ok = widget.grab().save(file);
    widget.hide();
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return ok;
}

// The sample book in a model of its own data folder: every shot of a screen shows real rows.
std::unique_ptr<LedgerViewModel> sampleBook(const QString& folder, SettingsStore& settings)
{
    const std::optional<Calendar> rome = Calendar::named("Europe/Rome");
    if (!rome)
        return nullptr;
    const Instant now = rome->date(2026, 3, 15, 10, 30);
    auto model = LedgerViewModel::makeDefault(std::nullopt,
        std::filesystem::path(QDir(folder).filePath(QStringLiteral("Orvanta")).toStdString()), settings, *rome,
        [now] { return now; });
    model->startDemo();
    if (!model->isDemo() || model->ledger().transactions.size() == 0)
        return nullptr;
    return model;
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenEnvironment environment;
    if (!environment.isValid())
        return 2;
    QApplication application(argc, argv);
    environment.applyToApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [AREA...]\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QStringList areas;
    for (int i = 2; i < argc; ++i)
        areas << QString::fromLocal8Bit(argv[i]);

    QSettings settings(QDir(environment.folder()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SettingsStore store(settings);
    ui::ThemeManager manager(store, ui::ThemeManager::SystemAppearanceSource::manual);
    const std::unique_ptr<LedgerViewModel> model = sampleBook(environment.folder(), store);
    if (!model) {
        std::fprintf(stderr, "the sample book did not load\n");
        return 1;
    }
    ShotContext context {store, *model};

    bool ok = true;
    int written = 0;
    for (const ShotList& list : registeredShots()) {
        if (!areas.isEmpty() && !areas.contains(list.area))
            continue;
        if (!output.mkpath(list.area)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(output.filePath(list.area)));
            return 1;
        }
        for (ui::AppTheme theme : ui::allAppThemes()) {
            ui::storeAppTheme(store, theme);
            for (const Shot& shot : list.shots) {
                const QString file
                    = output.filePath(QStringLiteral("%1/%2-%3.png").arg(list.area, ui::rawValue(theme), shot.name));
                std::unique_ptr<QWidget> widget(shot.make(context));
                if (shot.onBackdrop) {
                    Backdrop backdrop(widget.release());
                    ok = save(backdrop, file, shot.width) && ok;
                } else {
                    ok = save(*widget, file, shot.width) && ok;
                }
                ++written;
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(output.absolutePath()));
    return ok && written > 0 ? 0 : 1;
}
