// Renders the finished widgets in each of the five themes to PNG files, so anyone can look at them:
//   orvanta-screenshots OUTPUT_FOLDER
// Offscreen, with DejaVu fonts and temporary settings, like the widget tests.

#include "app/model/settings_store.h"
#include "app/ui/settings/appearance_settings.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/category_badge.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/notice_banner.h"
#include "core/core_texts.h"
#include "core/formatting.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// A window-like backdrop: the palette's window colour, as a screen lays it when the palette is custom.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), themePalette().windowBackground.color());
    }
};

QWidget* designSystemShowcase()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* badges = new QHBoxLayout;
    badges->setSpacing(10);
    badges->addWidget(new IconBadge(QStringLiteral("list.bullet"), namedColor(NamedColor::blue)));
    badges->addWidget(new IconBadge(QStringLiteral("chart.pie.fill"), namedColor(NamedColor::purple)));
    badges->addWidget(new IconBadge(QStringLiteral("bell.badge.fill"), namedColor(NamedColor::red)));
    badges->addWidget(new IconBadge(QStringLiteral("target"), namedColor(NamedColor::pink)));
    badges->addWidget(new IconBadge(QStringLiteral("tray.full.fill"), namedColor(NamedColor::blue), 64));
    badges->addSpacing(12);
    badges->addWidget(new CategoryBadge(QStringLiteral("cart"), themePalette().expense.color(), 22));
    badges->addWidget(new CategoryBadge(QStringLiteral("briefcase"), themePalette().income.color(), 30));
    badges->addWidget(new CategoryBadge(QStringLiteral("arrow.left.arrow.right"), namedColor(NamedColor::blue), 30));
    badges->addWidget(new CategoryBadge(QStringLiteral("nome.sconosciuto"), namedColor(NamedColor::gray), 30));
    badges->addStretch(1);
    column->addLayout(badges);

    auto* budget = new NoticeBanner(QStringLiteral("exclamationmark.triangle.fill"), namedColor(NamedColor::orange),
        QStringLiteral("Budget superato: Spesa alimentare (+12,50 €) e Svago (+3,00 €)"));
    budget->addAction(new QPushButton(QStringLiteral("Vedi i budget")));
    column->addWidget(budget);

    auto* salary = new NoticeBanner(QStringLiteral("briefcase.fill"), themePalette().income.color(),
        QStringLiteral("Oggi è il giorno dello stipendio: <b>registralo</b> adesso?"));
    salary->addAction(new QPushButton(QStringLiteral("Più tardi")));
    salary->addAction(new QPushButton(QStringLiteral("Registra")));
    column->addWidget(salary);

    auto* card = new CardFrame(12);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->setSpacing(10);
    cardColumn->addWidget(new BlockHeader(QStringLiteral("Entrate e uscite")));
    cardColumn->addWidget(new BlockHeader(QStringLiteral("Per categoria"), QStringLiteral("Ultimi 12 mesi"),
        QStringLiteral("chart.pie.fill"), namedColor(NamedColor::purple), new QPushButton(QStringLiteral("Dettagli"))));
    auto* total = new PlainLabel(QStringLiteral("1.234,50 €"), TextStyle::headline);
    cardColumn->addWidget(new BlockHeader(
        QStringLiteral("Avvisi"), std::nullopt, QStringLiteral("bell.badge.fill"), namedColor(NamedColor::red), total));
    column->addWidget(card);
    column->addStretch(1);
    return page;
}

bool save(QWidget& widget, const QString& file, int width)
{
    widget.ensurePolished();
    widget.resize(width, 10);
    widget.show();
    // As tall as the content needs at that width.
    int height = widget.layout() ? widget.layout()->totalHeightForWidth(width) : -1;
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

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "Europe/Rome", 1);
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QString fonts = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"})
        QFontDatabase::addApplicationFont(fonts + QLatin1String(file));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    setTextLanguage("it");
    format::setLocale("it_IT");

    QTemporaryDir folder;
    QSettings settings(QDir(folder.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SettingsStore store(settings);
    ThemeManager manager(store, ThemeManager::SystemAppearanceSource::manual);

    struct Shot {
        const char* name;
        int width;
        std::function<QWidget*()> make;
    };
    const std::vector<Shot> shots {
        {"design_system", 620, designSystemShowcase},
        {"appearance_settings", 680, [&store] { return new AppearanceSettings(store); }},
        {"appearance_settings_narrow", 380, [&store] { return new AppearanceSettings(store); }},
    };

    bool ok = true;
    for (AppTheme theme : allAppThemes()) {
        storeAppTheme(store, theme);
        for (const Shot& shot : shots) {
            Backdrop backdrop(shot.make());
            const QString file
                = output.filePath(QStringLiteral("%1-%2.png").arg(rawValue(theme), QLatin1String(shot.name)));
            ok = save(backdrop, file, shot.width) && ok;
        }
    }
    std::printf("screenshots in %s\n", qPrintable(output.absolutePath()));
    return ok ? 0 : 1;
}
