/*
 * Backs widget tests with settings in a real ini file, fixed fonts and offscreen images. The store
 * is built on the QSettings object, so reopening drops the store first and then rebuilds both in
 * order.
 */
#include "tests/app/support/app_test_support.h"

#include "app/tools/offscreen_environment.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLayout>

namespace orvanta::test {

TemporarySettings::TemporarySettings()
{
    settings_ = std::make_unique<QSettings>(
        QDir(folder_.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    store_ = std::make_unique<SettingsStore>(*settings_);
}

void TemporarySettings::reopen()
{
    store_.reset();
    settings_->sync();
    const QString path = settings_->fileName();
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    store_ = std::make_unique<SettingsStore>(*settings_);
}

void installTestFonts()
{
    tools::installFixedFonts();
}

QImage renderWidget(QWidget& widget, int width)
{
    widget.ensurePolished();
    if (QLayout* layout = widget.layout())
        layout->activate();
    const QSize hint = widget.sizeHint();
    const int w = width > 0 ? width : hint.width();
    // Where the height depends on the width, as with wrapped text, the hint's height would fit the
    // hint's width and not w.
    const int h = widget.hasHeightForWidth() ? widget.heightForWidth(w) : hint.height();
    widget.resize(w, std::max(h, 1));
    // A hidden widget gets its resize event only later, so the layout is activated again to give
    // the children the new size.
    if (QLayout* layout = widget.layout())
        layout->activate();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only the widget's own painting, without a window background behind it.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace orvanta::test
