#pragma once
// The file panels of the main window behind one interface, so tests can answer them: the open panel
// for a bank statement and the save panel of a CSV export. Both are window-modal and answer later,
// once: a file, or none when the user cancelled.

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace orvanta::ui {

class FilePanels {
public:
    using Answer = std::function<void(std::optional<std::filesystem::path>)>;

    virtual ~FilePanels() = default;
    // One comma-separated, tab-separated or plain text file.
    virtual void chooseStatement(QWidget* window, Answer answer) = 0;
    // Where to save a CSV file, proposing the name (without extension).
    virtual void chooseExportFile(QWidget* window, const QString& proposedName, Answer answer) = 0;
};

} // namespace orvanta::ui
