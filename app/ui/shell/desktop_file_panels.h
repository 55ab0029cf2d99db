#pragma once
// The desktop's file panels (QFileDialog, window-modal). Each kind of panel is made once for a window
// and kept, hidden, between uses: building a file panel and taking it down again each cost a few frames
// of the window's thread, and taking it down fell in the turn the chosen statement starts being read.

#include "app/ui/shell/file_panels.h"

#include <QPointer>

class QFileDialog;

namespace orvanta::ui {

class DesktopFilePanels : public FilePanels {
public:
    void chooseStatement(QWidget* window, Answer answer) override;
    void chooseExportFile(QWidget* window, const QString& proposedName, Answer answer) override;

private:
    QPointer<QFileDialog> statement_;
    QPointer<QFileDialog> export_;
};

} // namespace orvanta::ui
