#pragma once
// The desktop's file panels (QFileDialog, window-modal).

#include "app/ui/shell/file_panels.h"

namespace orvanta::ui {

class DesktopFilePanels : public FilePanels {
public:
    void chooseStatement(QWidget* window, Answer answer) override;
    void chooseExportFile(QWidget* window, const QString& proposedName, Answer answer) override;
};

} // namespace orvanta::ui
