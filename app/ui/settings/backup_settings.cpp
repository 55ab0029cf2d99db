/*
 * Builds the backup tab and keeps it in step with the ledger's model. The constructor lays out the
 * sections, connects four change signals of the model to refresh, and calls refresh once for the
 * first fill. Button presses go to the model, and what they change comes back through those
 * signals, so no handler here updates the widgets itself. Choosing and revealing a folder go
 * through seams_ when its functions are set, otherwise through the desktop. A restore passes
 * through askToRestore, which reaches the model after the user confirms.
 */
#include "app/ui/settings/backup_settings.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/settings/backup_list_model.h"
#include "app/ui/settings/backup_list_view.h"
#include "app/ui/settings/folder_path_label.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/reveal_folder.h"
#include "app/ui/widgets/symbol_label.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// Opens the panel without blocking and returns at once; the answer comes later, with the folder or
// with nullopt when the panel is rejected. The panel deletes itself on closing.
void desktopFolderPanel(QWidget* parent, BackupSettings::FolderAnswer answer)
{
    auto* panel = new QFileDialog(parent, appText("Scegli cartella…"));
    panel->setObjectName(QStringLiteral("backupFolderPanel"));
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::fileSelected, panel,
        [answer](const QString& folder) { answer(std::filesystem::path(folder.toStdString())); });
    QObject::connect(panel, &QFileDialog::rejected, panel, [answer] { answer(std::nullopt); });
    panel->open();
}

// Makes a button without a parent; the layout it is added to gives it one. Auto-default is off
// because in a QDialog such a button would react to Enter.
QPushButton* button(const QString& text, const char* name)
{
    auto* made = new QPushButton(text);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
}

} // namespace

// The order in the body matters: makeButtons must run before the tab stops are arranged, because
// these use backUpNow_ and reveal_, and refresh must come last, because it uses labels, rows and
// the section created along the way.
BackupSettings::BackupSettings(LedgerViewModel& model, Seams seams, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , seams_(std::move(seams))
    , list_(new BackupListModel(model.calendar(), this))
{
    setObjectName(QStringLiteral("backupSettings"));
    // Created without a parent; adding it to the layout further down makes this widget its owner.
    auto* form = new GroupedForm;
    addOwnerSection(*form);

    // appTextN picks the singular or plural sentence by keepCount, the constant the store itself
    // declares, so the text cannot name a different number.
    GroupedFormSection* automatic = form->addSection(appText("Backup automatici"),
        appTextN("Orvanta fa un backup al giorno di movimenti e allegati e tiene l'ultimo. Scegli una cartella nel "
                 "cloud o su un disco esterno per averlo anche fuori da questo computer.",
            "Orvanta fa un backup al giorno di movimenti e allegati e tiene gli ultimi %lld. Scegli una cartella "
            "nel cloud o su un disco esterno per averli anche fuori da questo computer.",
            static_cast<long long>(BackupStore::keepCount)));
    lastBackup_ = new PlainLabel;
    lastBackup_->setObjectName(QStringLiteral("lastBackup"));
    lastBackup_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    automatic->addRow(appText("Ultimo backup"), lastBackup_);
    folder_ = new FolderPathLabel;
    automatic->addRow(appText("Cartella"), folder_);
    automatic->addRow(makeButtons());
    error_ = new SymbolLabel(QStringLiteral("exclamationmark.triangle"), {},
        [] { return themePalette().expense.resolve(currentAppearance()); });
    error_->setObjectName(QStringLiteral("backupError"));
    // The row is kept besides the label, so that refresh can hide the whole line and not leave an
    // empty one in the section.
    errorRow_ = automatic->addRow(error_);

    available_ = form->addSection(appText("Backup disponibili"));
    listView_ = new BackupListView(*list_);
    available_->addRow(listView_);
    // The current backup stays put as backups come and go; none left, the button that makes one.
    takeTabStopWhileFilled(*listView_, *this, backUpNow_);
    // Empty, it takes no stop, and a tab placed among the window's controls then leaves it out: once
    // filled it comes after the buttons again, not after the window's "Chiudi".
    const auto placeList = [this] { QWidget::setTabOrder(reveal_, listView_); };
    connect(list_, &QAbstractItemModel::rowsInserted, this, placeList);
    connect(list_, &QAbstractItemModel::modelReset, this, placeList);
    connect(listView_, &BackupListView::restoreRequested, this, &BackupSettings::askToRestore);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    // The four signals share one slot that reads everything again, so the order in which the model
    // emits them does not matter.
    for (const auto signal : {&LedgerViewModel::backupsChanged, &LedgerViewModel::backupErrorChanged,
             &LedgerViewModel::customBackupFolderChanged, &LedgerViewModel::isDemoChanged})
        connect(&model_, signal, this, &BackupSettings::refresh);
    // The signals report later changes; without this call the tab would open with empty labels and
    // no list.
    refresh();
}

// Adds the section that names the owner, or nothing when the book has no profile. It runs first in
// the constructor, which puts it at the top of the form. The profile is read here, while the tab
// is built, and refresh does not touch this section.
void BackupSettings::addOwnerSection(GroupedForm& form)
{
    const std::optional<ManagedProfile>& profile = model_.profile();
    if (!profile)
        return;
    auto* owner = new QWidget;
    owner->setObjectName(QStringLiteral("backupOwner"));
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const bool household = profile->kind == ManagedProfile::Kind::household;
    row->addWidget(new IconBadge(household ? QStringLiteral("house.fill") : QStringLiteral("person.crop.circle.fill"),
                       namedColor(NamedColor::purple), 30),
        0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    const QString name = QString::fromStdString(profile->displayName());
    auto* title = new PlainLabel(appText("Backup di %@", {textArg(name)}), TextStyle::headline);
    title->setObjectName(QStringLiteral("backupOwnerName"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* note = new SecondaryLabel(
        appText("Ogni backup porta questo nome, anche nella cartella del gestore dei file."), TextStyle::caption);
    note->setWordWrap(true);
    column->addWidget(note);
    // The stretch gives the text column all the width beside the icon, where its two labels wrap.
    row->addLayout(column, 1);
    // The container has no text of its own, so it takes the title as its name for screen readers.
    owner->setAccessibleName(title->text());
    form.addSection()->addRow(owner);
}

// Creates the button area and sets backUpNow_, useDefault_ and reveal_, which the constructor and
// refresh need later. The button to choose a folder stays local, since nothing changes it after
// this.
QWidget* BackupSettings::makeButtons()
{
    auto* buttons = new QWidget;
    auto* rows = new QVBoxLayout(buttons);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    auto* first = new QHBoxLayout;
    backUpNow_ = button(appText("Esegui un backup ora"), "backUpNow");
    auto* choose = button(appText("Scegli cartella…"), "chooseBackupFolder");
    first->addWidget(backUpNow_);
    first->addStretch(1);
    first->addWidget(choose);
    // The two folder buttons on a line of their own: four do not fit the window's width.
    auto* second = new QHBoxLayout;
    second->addStretch(1);
    useDefault_ = button(appText("Usa la cartella predefinita"), "useDefaultBackupFolder");
    reveal_ = button(appText("Mostra nel gestore dei file"), "revealBackupFolder");
    second->addWidget(useDefault_);
    second->addWidget(reveal_);
    rows->addLayout(first);
    rows->addLayout(second);

    // Each press asks for one more backup; the list and the error follow when it has run.
    connect(backUpNow_, &QPushButton::clicked, this, [this] { model_.backUp(false); });
    connect(choose, &QPushButton::clicked, this, &BackupSettings::chooseFolder);
    connect(useDefault_, &QPushButton::clicked, this, [this] { model_.useDefaultBackupFolder(); });
    connect(reveal_, &QPushButton::clicked, this, &BackupSettings::reveal);
    // Pressed, it goes with the folder it cleared: the keyboard waits on the button beside it, whose key
    // changes nothing, until a folder of the user's brings it back.
    keysWaitBeside(*useDefault_, *this, reveal_);
    return buttons;
}

void BackupSettings::chooseFolder()
{
    // The answer may come after the tab has been destroyed. The QPointer is null by then, so the
    // callback does nothing instead of using a dead object.
    QPointer<BackupSettings> alive(this);
    // A cancelled choice arrives as nullopt and leaves the current folder as it was.
    const FolderAnswer answer = [alive](std::optional<std::filesystem::path> folder) {
        if (alive && folder)
            alive->model_.setBackupFolder(*folder);
    };
    if (seams_.chooseFolder)
        seams_.chooseFolder(this, answer);
    else
        desktopFolderPanel(this, answer);
}

// Shows the folder in use, whether it is the default or the user's own; with no folder the press
// does nothing.
void BackupSettings::reveal()
{
    const std::optional<std::filesystem::path> folder = model_.effectiveBackupFolder();
    if (!folder)
        return;
    if (seams_.reveal)
        seams_.reveal(*folder);
    else
        revealFolder(*folder);
}

// Opens the question and returns; the restore runs from the callback if the user confirms. Nothing
// happens for a row outside the list, in the demo book, or while an earlier question is still
// open, so two confirmations cannot stand side by side.
void BackupSettings::askToRestore(int row)
{
    if (row < 0 || row >= list_->rowCount() || model_.isDemo() || confirmation_)
        return;
    // A copy, which the callback captures too. The list can change while the question is open, and
    // a row number would then point to another backup: if a new one arrives on top, row 0 becomes
    // row 1.
    const BackupInfo backup = list_->row(row);
    const QString owner = backup.profileName ? QString::fromStdString(*backup.profileName) : appText("le mie finanze");
    Confirmation question;
    question.title = appText("Ripristinare questo backup?");
    question.message = appText("Movimenti e allegati di %@ tornano com'erano il %@. Prima Orvanta fa un backup della "
                               "situazione attuale, così puoi tornare indietro.",
        {textArg(owner), textArg(fmt::longDateShortTime(backup.date, model_.calendar()))});
    question.destructiveText = appText("Ripristina");
    question.objectName = QStringLiteral("restoreConfirmation");
    // confirmation_ is a QPointer, so it turns null when the box is destroyed, and the check at
    // the top then lets the next question through.
    confirmation_ = openConfirmation(this, question, [this, backup] { model_.restoreBackup(backup); });
}

// Copies the model's present state into the widgets, without asking what changed. It can run any
// number of times, since it sets every value anew, including the visibility of the parts that come
// and go.
void BackupSettings::refresh()
{
    const std::vector<BackupInfo>& backups = model_.backups();
    // Takes the first entry as the latest, so it relies on the model listing the newest backup
    // first.
    lastBackup_->setText(
        backups.empty() ? appText("Nessuno") : fmt::longDateShortTime(backups.front().date, model_.calendar()));
    const std::optional<std::filesystem::path> folder = model_.effectiveBackupFolder();
    folder_->setPath(folder ? QString::fromStdString(folder->string()) : QStringLiteral("—"));
    // Going back to the default folder makes sense while a folder of the user's is set, so the
    // button is hidden otherwise.
    useDefault_->setVisible(model_.customBackupFolder().has_value());
    const std::optional<QString>& error = model_.backupError();
    // Without an error the text is emptied as well as hidden, so no old message remains in the
    // label.
    error_->setText(error.value_or(QString()));
    errorRow_->setVisible(error.has_value());
    // The demo book still lists its backups, but their rows are marked as not restorable.
    // askToRestore makes the same check itself, for requests that come by another way.
    list_->setRestorable(!model_.isDemo());
    list_->setRows(backups);
    // Hides the section together with its title when there is nothing to list.
    available_->setVisible(!backups.empty());
}

} // namespace orvanta::ui
