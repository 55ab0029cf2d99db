#pragma once
// One book in the "Gestioni" list: its badge, its name (semibold with "Aperta ora" under it while it
// is the open book), "Apri" while it is not, and for a managed profile the icon-only "Modifica" and
// "Elimina". The row only reports the presses; the tab acts on them.

#include "core/profile_store.h"

#include <QWidget>
#include <optional>

class QPushButton;
class QToolButton;

namespace orvanta::ui {

class ProfileRowView : public QWidget {
    Q_OBJECT
public:
    // `profile` none: the user's own finances.
    ProfileRowView(const std::optional<ManagedProfile>& profile, bool isOpen, QWidget* parent = nullptr);

    const std::optional<ManagedProfile>& profile() const { return profile_; }
    bool isOpen() const { return isOpen_; }
    QString name() const { return name_; }
    QPushButton* openButton() const { return open_; }
    QToolButton* editButton() const { return edit_; }
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void openRequested();
    void editRequested();
    void removeRequested();

private:
    std::optional<ManagedProfile> profile_;
    bool isOpen_;
    QString name_;
    QPushButton* open_ = nullptr;
    QToolButton* edit_ = nullptr;
    QToolButton* remove_ = nullptr;
};

} // namespace orvanta::ui
