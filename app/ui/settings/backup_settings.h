#pragma once
// The "Backup" tab: whose backups these are, the last one, the folder in use, the buttons to back up
// now, choose a folder, go back to the default one and show the folder, the last failure, and the
// list of this book's backups, each restorable after a confirmation. Every action is an operation of
// the open book's model; the tab shows what the model answers.

#include "core/backup_store.h"

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
#include <QMessageBox>
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class BackupListModel;
class BackupListView;
class FolderPathLabel;
class GroupedFormSection;
class SymbolLabel;

class BackupSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabHeight = 520;

    using FolderAnswer = std::function<void(std::optional<std::filesystem::path>)>;
    // Empty members: the desktop's folder panel and file manager.
    struct Seams {
        // Asks for one folder (folders only); none when cancelled.
        std::function<void(QWidget* parent, FolderAnswer answer)> chooseFolder;
        std::function<void(const std::filesystem::path& folder)> reveal;
    };

    BackupSettings(LedgerViewModel& model, Seams seams = {}, QWidget* parent = nullptr);

    void setSeams(Seams seams) { seams_ = std::move(seams); }

    LedgerViewModel& model() const { return model_; }
    BackupListModel* listModel() const { return list_; }
    BackupListView* listView() const { return listView_; }
    // The restore confirmation while it is shown.
    QMessageBox* confirmation() const { return confirmation_; }

    // "Ripristina…" on a row: asks for confirmation.
    void askToRestore(int row);

private:
    void addOwnerSection(class GroupedForm& form);
    QWidget* makeButtons();
    void chooseFolder();
    void reveal();
    void refresh();

    LedgerViewModel& model_;
    Seams seams_;
    BackupListModel* list_;
    QLabel* lastBackup_ = nullptr;
    FolderPathLabel* folder_ = nullptr;
    QPushButton* backUpNow_ = nullptr;
    QPushButton* useDefault_ = nullptr;
    QPushButton* reveal_ = nullptr;
    SymbolLabel* error_ = nullptr;
    QWidget* errorRow_ = nullptr;
    GroupedFormSection* available_ = nullptr;
    BackupListView* listView_ = nullptr;
    QPointer<QMessageBox> confirmation_;
};

} // namespace orvanta::ui
