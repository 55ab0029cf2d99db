#pragma once
// The application model over a temporary copy of the generated book, made once per program and kept
// until it ends; the writer has finished the first save when it is handed out.

#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace orvanta::bench {

inline LedgerViewModel& benchModel()
{
    struct Fixture {
        QTemporaryDir folder;
        std::unique_ptr<QSettings> settings;
        std::unique_ptr<SettingsStore> store;
        std::unique_ptr<LedgerViewModel> model;

        Fixture()
        {
            const std::filesystem::path root = folder.path().toStdString();
            // The writer runs on its own thread; unsynced so the disk's flush speed does not load the machine.
            LedgerStore ledgerStore(root / "movimenti.json", fileio::Durability::unsynced);
            ledgerStore.save(generatedBookData());
            settings
                = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
            store = std::make_unique<SettingsStore>(*settings);
            model = std::make_unique<LedgerViewModel>(ledgerStore, AttachmentStore(root / "Allegati"), std::nullopt,
                *store, engineBookCalendar(), [] { return engineBookNow(); });
            model->disk().waitUntilIdle();
        }
    };
    static Fixture fixture;
    return *fixture.model;
}

} // namespace orvanta::bench
