// Renders every area's shots in each of the five themes to PNG files, so anyone can look at them:
//   orvanta-screenshots [--english] OUTPUT_FOLDER [AREA...]
// writes OUTPUT_FOLDER/<area>/<theme>-<shot>.png (and a shot's variants, shot_registry.h); with
// --english, OUTPUT_FOLDER/<area>/en-<theme>-<shot>.png in English instead. The surroundings are the
// widget suites' own, and a real model shows the sample book, dated 15 March 2026 in Rome.

#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "app/tools/long_name_book.h"
#include "app/tools/offscreen_environment.h"
#include "app/tools/shot_registry.h"
#include "app/ui/theme/theme_manager.h"
#include "core/core_texts.h"
#include "core/formatting.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QLocale>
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

// Writes what the widget paints once the layouts it asked for are done (a label given a new text while
// laid out asks again after the first pass), then takes it off screen.
bool grabSettled(QWidget& widget, const QString& file)
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    const bool ok = widget.grab().save(file);
    widget.hide();
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return ok;
}

// Lays the widget out at the width, as tall as its content needs there (or exactly `height`), and writes
// what it paints; a widget without a width keeps the size it takes itself.
bool save(QWidget& widget, const QString& file, int width, int height = 0)
{
    widget.ensurePolished();
    widget.show();
    if (width > 0 && height > 0) {
        widget.resize(width, height);
        return grabSettled(widget, file);
    }
    // A window of its own sizes itself when shown.
    if (width <= 0)
        return grabSettled(widget, file);
    widget.resize(width, 10);
    height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : -1;
    if (height < 0 && widget.layout())
        height = widget.layout()->totalHeightForWidth(width);
    if (height < 0)
        height = widget.sizeHint().height();
    widget.resize(width, std::max(height, 1));
    return grabSettled(widget, file);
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

// The long-name book in a model without stores (nothing of it is ever saved).
std::unique_ptr<LedgerViewModel> longNameBook(const LedgerViewModel& sample, SettingsStore& settings)
{
    const Instant now = sample.now();
    auto model = std::make_unique<LedgerViewModel>(
        std::nullopt, std::nullopt, std::nullopt, settings, sample.calendar(), [now] { return now; });
    model->setLedger(withLongNames(sample.ledger(), sample.calendar(), now));
    return model;
}

struct Rendering {
    QString suffix;
    bool longNames;
    int width; // 0: the shot's own
    int height; // 0: as tall as the content
};

std::vector<Rendering> renderings(const Shot& shot)
{
    std::vector<Rendering> out {{QString(), false, 0, 0}};
    if (shot.variants & longNameVariant)
        out.push_back({QStringLiteral("-long"), true, 0, 0});
    if (shot.variants & narrowVariant)
        out.push_back({QStringLiteral("-narrow"), true, narrowWidth, 0});
    if (shot.variants & smallWindowVariant)
        out.push_back({QStringLiteral("-%1x%2").arg(smallWindow.width()).arg(smallWindow.height()), false,
            smallWindow.width(), smallWindow.height()});
    return out;
}

// English texts, formats and month names, for every widget made from here on.
void useEnglish()
{
    setTextLanguage("en");
    format::setLocale("en_US");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenEnvironment environment;
    if (!environment.isValid())
        return 2;
    QApplication application(argc, argv);
    environment.applyToApplication();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool english = arguments.removeAll(QStringLiteral("--english")) > 0;
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--english] OUTPUT_FOLDER [AREA...]\n", argv[0]);
        return 2;
    }
    if (english)
        useEnglish();
    const QString prefix = english ? QStringLiteral("en-") : QString();
    const QDir output(arguments.takeFirst());
    const QStringList areas = arguments;

    QSettings settings(QDir(environment.folder()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SettingsStore store(settings);
    ui::ThemeManager manager(store, ui::ThemeManager::SystemAppearanceSource::manual);
    const std::unique_ptr<LedgerViewModel> model = sampleBook(environment.folder(), store);
    if (!model) {
        std::fprintf(stderr, "the sample book did not load\n");
        return 1;
    }
    const std::unique_ptr<LedgerViewModel> longModel = longNameBook(*model, store);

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
            for (const Shot& shot : list.shots)
                for (const Rendering& rendering : renderings(shot)) {
                    const QString file = output.filePath(
                        QStringLiteral("%1/%2%3-%4%5.png")
                            .arg(list.area, prefix, ui::rawValue(theme), shot.name, rendering.suffix));
                    ShotContext context {store, rendering.longNames ? *longModel : *model, rendering.longNames};
                    const int width = rendering.width > 0 ? rendering.width : shot.width;
                    std::unique_ptr<QWidget> widget(shot.make(context));
                    if (shot.onBackdrop) {
                        Backdrop backdrop(widget.release());
                        ok = save(backdrop, file, width, rendering.height) && ok;
                    } else {
                        ok = save(*widget, file, width, rendering.height) && ok;
                    }
                    ++written;
                }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(output.absolutePath()));
    return ok && written > 0 ? 0 : 1;
}
