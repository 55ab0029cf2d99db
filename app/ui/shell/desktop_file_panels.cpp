#include "app/ui/shell/desktop_file_panels.h"

#include "app/model/app_texts.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace orvanta::ui {

namespace {

// Answers once, whether the dialog was accepted or not, and goes with it.
void openPanel(QFileDialog* dialog, FilePanels::Answer answer)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            answer(std::filesystem::path(files.front().toStdString()));
        else
            answer(std::nullopt);
    });
    dialog->open();
}

} // namespace

void DesktopFilePanels::chooseStatement(QWidget* window, Answer answer)
{
    auto* dialog = new QFileDialog(window, appText("Importa estratto conto CSV…"));
    dialog->setObjectName(QStringLiteral("statementPanel"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setMimeTypeFilters(
        {QStringLiteral("text/csv"), QStringLiteral("text/tab-separated-values"), QStringLiteral("text/plain")});
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    openPanel(dialog, std::move(answer));
}

void DesktopFilePanels::chooseExportFile(QWidget* window, const QString& proposedName, Answer answer)
{
    auto* dialog = new QFileDialog(window, appText("Esporta in CSV"));
    dialog->setObjectName(QStringLiteral("exportPanel"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({QStringLiteral("text/csv")});
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog->selectFile(QDir(folder).filePath(proposedName + QStringLiteral(".csv")));
    openPanel(dialog, std::move(answer));
}

} // namespace orvanta::ui
