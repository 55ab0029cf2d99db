#pragma once
// The main window's benchmarks: the own book and one managed profile's book, both the generated book,
// with the live profiles controller and the application session over them, and file panels that answer
// at once with nothing. Make the application first.

#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/shell.h"
#include "bench/main/bench_book.h"
#include "bench/main/bench_profiles.h"
#include "bench/support/engine_book.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace orvanta::bench {

class NoPanels : public ui::FilePanels {
public:
    void chooseStatement(QWidget*, Answer answer) override { answer(std::nullopt); }
    void chooseExportFile(QWidget*, const QString&, Answer answer) override { answer(std::nullopt); }
};

struct ShellBooks {
    QTemporaryDir folder;
    NoPanels panels;
    ManagedProfile other;
    std::unique_ptr<LiveProfiles> live;
    std::unique_ptr<ApplicationSession> session;

    ShellBooks()
    {
        other.id = Uuid::random();
        other.kind = ManagedProfile::Kind::household;
        other.lastName = "Rossi";
        other.createdAt = engineBookNow();
        saveProfileBooks(folder.path().toStdString(), generatedBookData(), {other}, other);
        live = std::make_unique<LiveProfiles>(folder);
        session = std::make_unique<ApplicationSession>(*live->profiles);
        session->setQuitAction([] {});
        live->profiles->waitForPendingWrites();
    }

    LedgerViewModel& model() const { return live->profiles->model(); }
    std::unique_ptr<ui::Shell> makeShell() { return std::make_unique<ui::Shell>(*live->profiles, *session, panels); }
};

} // namespace orvanta::bench
