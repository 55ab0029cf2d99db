#pragma once
// The fixed surroundings shared by the widget suites and the screenshot tool, so a shot shows what the
// suites check: the offscreen platform, Rome's zone, Italian texts and formats, the Fusion style,
// DejaVu Sans at 13 pixels, and every folder Qt or the model might write to under one temporary
// folder; no session bus answers, so nothing reaches the user's desktop, settings or data.

#include <QString>
#include <QTemporaryDir>

namespace orvanta::tools {

class OffscreenEnvironment {
public:
    // Before the QApplication exists: the process's variables, locale and folders.
    OffscreenEnvironment();
    OffscreenEnvironment(const OffscreenEnvironment&) = delete;
    OffscreenEnvironment& operator=(const OffscreenEnvironment&) = delete;

    bool isValid() const { return home_.isValid(); }
    // The temporary folder everything writes under; removed with the object.
    QString folder() const { return home_.path(); }

    // Once the QApplication exists: style, fonts, locale and the texts' language and catalogues.
    void applyToApplication() const;

private:
    QTemporaryDir home_;
};

// DejaVu Sans at 13 pixels as the application's font: stable text metrics on any machine.
void installFixedFonts();

} // namespace orvanta::tools
