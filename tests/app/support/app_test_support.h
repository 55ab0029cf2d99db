#pragma once
// Helpers of the application suites: temporary settings, the fixed fonts, offscreen rendering.

#include "app/model/settings_store.h"

#include <QColor>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <ostream>

// Readable failure messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace orvanta::test {

// A SettingsStore over an ini file in a temporary folder, removed with the object.
class TemporarySettings {
public:
    TemporarySettings();
    SettingsStore& store() { return *store_; }
    QSettings& settings() { return *settings_; }
    QString filePath() const { return settings_->fileName(); }
    // Writes the pending values and opens the file again, as a new launch would read it.
    void reopen();

private:
    QTemporaryDir folder_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<SettingsStore> store_;
};

// DejaVu Sans at 13 pixels: stable text metrics whatever the machine.
void installTestFonts();

// Lays out and renders a widget at its size (or the given width) into an image.
QImage renderWidget(QWidget& widget, int width = 0);

} // namespace orvanta::test
