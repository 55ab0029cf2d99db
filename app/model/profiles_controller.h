#pragma once
// ProfilesController decides which book is open: the user's own, or the book of one managed person or
// household. It owns the list of managed profiles and the model of the open book; opening another book
// always builds a new model, after the old model's writer has put every asked-for save on disk. One
// controller lives for the whole process, on the main thread.

#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "core/calendar.h"
#include "core/profile_store.h"
#include "core/uuid.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

namespace orvanta {

class ProfilesController : public QObject {
    Q_OBJECT
public:
    // What every model is built with. Production: the data folder "Orvanta" in the user's data folder,
    // the application's settings, the system's zone and clock, and the desktop's trash.
    struct Environment {
        std::optional<std::filesystem::path> dataRoot; // none: no data folder could be found
        SettingsStore* defaults = nullptr; // not owned; outlives the controller
        Calendar calendar;
        LedgerViewModel::Clock now = LedgerViewModel::systemNow;
        ProfileStore::MoveToTrash moveToTrash; // empty: QFile::moveToTrash
        // Asked before anything is written into the data folder (empty: always).
        WriteGate writeGate;
    };

    // The own book first (its whole start-up runs), then the remembered profile's book, if listed.
    static std::unique_ptr<ProfilesController> makeLive(Environment environment);

    ProfilesController(std::unique_ptr<LedgerViewModel> model, Environment environment, QObject* parent = nullptr);
    ~ProfilesController() override;

    // The model of the open book. It is replaced, never pointed at another book: hold it only until
    // modelChanged.
    LedgerViewModel& model() const { return *model_; }
    // The managed profiles, oldest first.
    const ProfileList& list() const { return list_; }
    // True while the main window is to show the editor for a new profile.
    bool isAddingProfile() const { return isAddingProfile_; }
    void setIsAddingProfile(bool value);
    const std::optional<ProfileStore>& store() const { return store_; }
    SettingsStore& defaults() const { return *environment_.defaults; }

    // The open profile's display name, or "Le mie finanze" for the own book.
    QString currentProfileName() const;

    // Opens the profile's book (none: the own book); nothing when it is open already or not listed.
    void switchToProfile(const std::optional<Uuid>& id);
    // Each answers the text to show, or none on success.
    std::optional<QString> addProfile(const ManagedProfile& profile);
    std::optional<QString> updateProfile(const ManagedProfile& profile);
    std::optional<QString> moveProfileToTrash(const Uuid& id);

    // Waits for the open model's writer, builds the book's model on the same page and remembers it.
    // When the open book's last changes cannot be saved it stays open: the answer (also shown in its
    // errorMessage) says so.
    std::optional<QString> openProfile(const std::optional<ManagedProfile>& profile);
    std::unique_ptr<LedgerViewModel> makeModel(const std::optional<ManagedProfile>& profile) const;
    // Returns once every save, clean-up and backup queued by the open model has run (at quit too).
    void waitForPendingWrites();

    // The application came to the front: post the recurring movements that fell due, make the daily
    // backup when due, and fire a salary reminder missed while the machine slept.
    void applicationBecameActive();

Q_SIGNALS:
    // The open book's model was replaced; the previous one is gone once the signal has been handled.
    void modelChanged();
    void listChanged();
    void isAddingProfileChanged();

private:
    std::optional<Uuid> openProfileID() const;
    void setList(ProfileList list);
    void saveList(const ProfileList& list) const;
    // Throws what a write of `target` into the data folder is told when the folder takes none from here.
    void checkWritable(const std::filesystem::path& target) const;

    std::unique_ptr<LedgerViewModel> model_;
    ProfileList list_;
    bool isAddingProfile_ = false;
    std::optional<ProfileStore> store_;
    // Why "profili.json" could not be read at start, while it is still in place: the list is never
    // written then.
    std::optional<QString> unreadableList_;
    Environment environment_;
};

} // namespace orvanta
