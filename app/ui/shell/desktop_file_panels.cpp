#include "app/ui/shell/desktop_file_panels.h"

#include "app/model/app_texts.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>

namespace orvanta::ui {

namespace {

// The panel kept for the window, made when there is none yet (or it belongs to another window).
QFileDialog* keptPanel(QPointer<QFileDialog>& kept, QWidget* window, const QString& title)
{
    if (kept && kept->parentWidget() != window) {
        kept->deleteLater();
        kept = nullptr;
    }
    if (!kept) {
        kept = new QFileDialog(window, title);
        kept->setWindowModality(Qt::WindowModal);
    }
    return kept;
}

// Answers once, whether the dialog was accepted or not; the panel stays for the next time.
void openPanel(QFileDialog* dialog, FilePanels::Answer answer)
{
    // The connection lives as long as this use of the panel.
    auto* use = new QObject(dialog);
    QObject::connect(dialog, &QFileDialog::finished, use, [dialog, use, answer = std::move(answer)](int result) {
        const QStringList files = dialog->selectedFiles();
        use->deleteLater();
        QObject::disconnect(dialog, nullptr, use, nullptr);
        if (result == QDialog::Accepted && !files.isEmpty())
            answer(std::filesystem::path(files.front().toStdString()));
        else
            answer(std::nullopt);
    });
    // Typing a name first, as on a panel made anew, not where the last use left the focus.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setFocus();
    dialog->open();
}

} // namespace

void DesktopFilePanels::chooseStatement(QWidget* window, Answer answer)
{
    QFileDialog* dialog = keptPanel(statement_, window, appText("Importa estratto conto CSV…"));
    dialog->setObjectName(QStringLiteral("statementPanel"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setMimeTypeFilters(
        {QStringLiteral("text/csv"), QStringLiteral("text/tab-separated-values"), QStringLiteral("text/plain")});
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // The file chosen last time is not a choice made now.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
            view->clearSelection();
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    openPanel(dialog, std::move(answer));
}

void DesktopFilePanels::chooseExportFile(QWidget* window, const QString& proposedName, Answer answer)
{
    QFileDialog* dialog = keptPanel(export_, window, appText("Esporta in CSV"));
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
