/*
 * Keeps one book's model open at a time and swaps it for another when the user changes, edits or
 * removes a profile. Changes to the profile list follow one path: edit a copy, save it, and only
 * then make it the current list, so a failed save leaves memory as it was. Opening a book first
 * saves the old one, then builds a new model from the shared environment, remembers the choice and
 * signals the change. Exceptions from list and folder work are caught here and turned into texts
 * to show.
 */
#include "app/model/profiles_controller.h"

#include "app/model/app_texts.h"
#include "app/model/model_settings.h"
#include "app/model/salary_notifier.h"
#include "core/file_io.h"

#include <QCoreApplication>
#include <QFile>
#include <exception>
#include <utility>

namespace orvanta {

namespace {

// Returns nothing, so failure is told by throwing: with Qt's own reason when it gives one, else
// with a general I/O error that names the folder.
void moveToDesktopTrash(const std::filesystem::path& folder)
{
    QFile item(QString::fromStdString(folder.string()));
    if (!item.moveToTrash()) {
        const QString reason = item.errorString();
        if (!reason.isEmpty())
            throw CoreError(reason.toStdString());
        throw FileError(FileError::Operation::move, folder, std::make_error_code(std::errc::io_error));
    }
}

} // namespace

std::unique_ptr<ProfilesController> ProfilesController::makeLive(Environment environment)
{
    // Reads the environment before the next statement moves it away, and dereferences its settings
    // pointer, which must therefore be set by now.
    std::unique_ptr<LedgerViewModel> own = LedgerViewModel::makeDefault(std::nullopt, environment.dataRoot,
        *environment.defaults, environment.calendar, environment.now, environment.writeGate);
    auto controller = std::make_unique<ProfilesController>(std::move(own), std::move(environment));
    // The own book has gone through its whole start-up; the remembered profile's book replaces it. A
    // key naming no listed profile is left as it is.
    if (const std::optional<Uuid> remembered = modelsettings::currentProfile(controller->defaults()))
        controller->switchToProfile(remembered);
    return controller;
}

ProfilesController::ProfilesController(std::unique_ptr<LedgerViewModel> model, Environment environment, QObject* parent)
    : QObject(parent)
    , model_(std::move(model))
    , environment_(std::move(environment))
{
    // Checks the members, not the parameters: by now both parameters have been moved from.
    Q_ASSERT(model_ && environment_.defaults);
    if (!environment_.moveToTrash)
        environment_.moveToTrash = moveToDesktopTrash;
    // Without a data root the store stays empty: the list starts empty and is kept in memory only,
    // and models are built without files.
    if (environment_.dataRoot) {
        store_.emplace(*environment_.dataRoot);
        try {
            list_ = store_->loadProfiles(environment_.now());
        } catch (const DamagedProfileListError& error) {
            // Moved aside by the storage: a new list cannot overwrite the profiles it held.
            model_->addErrorMessage(QString::fromStdString(error.what()));
        } catch (const std::exception& error) {
            // Not read (no permission, a failing disk, a link) and still in place: the profiles it holds
            // are unknown, so no list is ever written over it in this run.
            unreadableList_ = QString::fromStdString(error.what());
            model_->addErrorMessage(appText("Non posso usare l'elenco delle gestioni. %@ Finché non si può leggere, "
                                            "le gestioni non sono disponibili e l'elenco non viene sovrascritto.",
                {textArg(*unreadableList_)}));
        }
    }
    // Without an application object, nothing triggers this wait and the owner has to call it.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ProfilesController::waitForPendingWrites);
}

ProfilesController::~ProfilesController() = default;

void ProfilesController::setIsAddingProfile(bool value)
{
    // Setting the same value again emits nothing, so a handler that writes the value back cannot
    // loop.
    if (isAddingProfile_ == value)
        return;
    isAddingProfile_ = value;
    Q_EMIT isAddingProfileChanged();
}

void ProfilesController::setList(ProfileList list)
{
    // Compared before the move empties the argument. The signal comes last, so its handlers
    // already read the new list.
    const bool differs = !(list_ == list);
    list_ = std::move(list);
    if (differs)
        Q_EMIT listChanged();
}

// Throws when the list must not be written, which lets callers give up before they touch list_.
// With no store it returns normally, and the change then lives in memory only.
void ProfilesController::saveList(const ProfileList& list) const
{
    if (unreadableList_)
        throw CoreError(
            appText("Non modifico l'elenco delle gestioni perché non si può leggere: %@", {textArg(*unreadableList_)})
                .toStdString());
    if (!store_)
        return;
    checkWritable(store_->profilesFileURL());
    store_->saveProfiles(list);
}

void ProfilesController::checkWritable(const std::filesystem::path& target) const
{
    if (const std::optional<QString> refused = writeRefusal(environment_.writeGate, target))
        throw CoreError(refused->toStdString());
}

// Derived from the open model and not stored apart, so the two cannot disagree; nothing means the
// own book.
std::optional<Uuid> ProfilesController::openProfileID() const
{
    if (const std::optional<ManagedProfile>& profile = model_->profile())
        return profile->id;
    return std::nullopt;
}

QString ProfilesController::currentProfileName() const
{
    if (const std::optional<ManagedProfile>& profile = model_->profile())
        return QString::fromStdString(profile->displayName());
    return appText("Le mie finanze");
}

void ProfilesController::switchToProfile(const std::optional<Uuid>& id)
{
    // Two empty ids also compare equal, so asking for the own book while it is open does nothing.
    if (id == openProfileID())
        return;
    if (!id) {
        openProfile(std::nullopt);
        return;
    }
    // The call copies the profile into a temporary optional, so the new model does not depend on
    // this pointer into the list. A refusal is not returned here, but openProfile has already put
    // it in the open model's error message.
    if (const ManagedProfile* profile = list_.profile(*id))
        openProfile(*profile);
}

std::optional<QString> ProfilesController::addProfile(const ManagedProfile& profile)
{
    ProfileList copy = list_;
    ManagedProfile added;
    try {
        // Takes the profile as the list returns it, because its id is the one looked up below.
        added = copy.addProfile(profile);
        saveList(copy);
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    // Must come before the switch, which finds the profile through list_. From here the answer is
    // success even if the open book refuses to close: the profile is listed, only not opened.
    setList(std::move(copy));
    // The new profile's book (empty, its folder not made yet) opens at once on the page shown.
    switchToProfile(added.id);
    return std::nullopt;
}

std::optional<QString> ProfilesController::updateProfile(const ManagedProfile& profile)
{
    ProfileList copy = list_;
    try {
        copy.updateProfile(profile);
        saveList(copy);
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    // The reopening below reads the profile back from list_, so the new list has to be in place
    // first.
    setList(std::move(copy));
    // The open model's profile never changes: a new model carries the new name and kind.
    if (openProfileID() == profile.id)
        if (const ManagedProfile* updated = list_.profile(profile.id))
            openProfile(*updated);
    return std::nullopt;
}

// Works in three steps: leave the book, save the list without it, then move the folder. A failed
// list save leaves folder and entry alone, though the own book is by then open. A failed folder
// move is reported with the profile already off the list.
std::optional<QString> ProfilesController::moveProfileToTrash(const Uuid& id)
{
    const auto failure = [](const std::exception& error) {
        return appText("Non riesco a spostare l'archivio nel Cestino: %@", {std::string(error.what())});
    };
    // The open model must go first, or it could still write into the folder being moved. If its
    // last changes cannot be saved, nothing is removed.
    if (openProfileID() == id)
        if (std::optional<QString> unsaved = openProfile(std::nullopt))
            return unsaved;
    ProfileList copy = list_;
    copy.removeProfile(id);
    try {
        saveList(copy);
    } catch (const std::exception& error) {
        return failure(error);
    }
    setList(std::move(copy));
    if (!store_)
        return std::nullopt;
    try {
        checkWritable(store_->folderURL(id));
        store_->removeProfileFolder(id, environment_.moveToTrash);
    } catch (const std::exception& error) {
        return failure(error);
    }
    return std::nullopt;
}

std::optional<QString> ProfilesController::openProfile(const std::optional<ManagedProfile>& profile)
{
    // The open book's last changes must reach its file before its model goes; when they cannot, the
    // book stays open and says so.
    if (const std::optional<QString> unsaved = model_->saveBeforeLeaving()) {
        const QString message = appText(
            "Non apro l'altro archivio: le ultime modifiche di questo non sono salvate. %@", {textArg(*unsaved)});
        model_->setErrorMessage(message);
        return message;
    }
    // Read before the swap, while model_ is still the old book's.
    const std::optional<SidebarItem> page = model_->sidebarSelection();
    // Built before anything is replaced: if this throws, the old model is still the open one.
    std::unique_ptr<LedgerViewModel> next = makeModel(profile);
    next->setSidebarSelection(page);
    // The old model is kept alive through the signal, so directly connected handlers can let go of
    // it while model() already answers the new one.
    std::unique_ptr<LedgerViewModel> previous = std::exchange(model_, std::move(next));
    modelsettings::setCurrentProfile(defaults(), profile ? std::optional<Uuid>(profile->id) : std::nullopt);
    Q_EMIT modelChanged();
    // Everything the old model queued has run; events still posted to it go with it.
    previous.reset();
    return std::nullopt;
}

// Only builds, leaving the open model as it is. An empty id asks the store for the own book's
// paths.
std::unique_ptr<LedgerViewModel> ProfilesController::makeModel(const std::optional<ManagedProfile>& profile) const
{
    std::optional<LedgerStore> ledgerStore;
    std::optional<AttachmentStore> attachmentStore;
    if (store_) {
        const std::optional<Uuid> id = profile ? std::optional<Uuid>(profile->id) : std::nullopt;
        ledgerStore.emplace(store_->ledgerFileURL(id));
        attachmentStore.emplace(store_->attachmentsFolderURL(id));
    }
    return std::make_unique<LedgerViewModel>(std::move(ledgerStore), std::move(attachmentStore), profile,
        *environment_.defaults, environment_.calendar, environment_.now, environment_.writeGate);
}

void ProfilesController::waitForPendingWrites()
{
    // Blocks the calling thread, and covers only the model open now; openProfile deals with an
    // earlier one before dropping it.
    model_->disk().waitUntilIdle();
}

void ProfilesController::applicationBecameActive()
{
    // Due movements are posted before the backup is asked for. The reminder goes through a shared
    // notifier, whichever book is open.
    model_->applyDueRecurring();
    model_->backUp(true);
    SalaryNotifier::shared().checkSalaryReminder();
}

} // namespace orvanta
