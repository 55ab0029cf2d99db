// The asset and valuation editors on a real model: a new asset's value, the refusals in their order,
// editing that keeps the valuations, and values recorded on a chosen day, also in the future.

#include "app/ui/format/screen_format.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/wealth/asset_editor.h"
#include "app/ui/wealth/asset_row.h"
#include "app/ui/wealth/valuation_editor.h"
#include "app/ui/wealth/wealth_tile.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/elided_label.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "tests/app/ui/wealth/wealth_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using AssetEditorsTest = test::WealthTest;

// Open the editors from the wealth page with simulated clicks and keys, confirm them, and compare
// what the page shows with the ledger read back through bookOnDisk. After a click comes settle,
// and only then is the page asked which editor is open: a null pointer means the entry was
// accepted, the same pointer means it was refused. A stored entry is checked on disk, a refused
// one by its message. The tests share nothing but this message, which both editors give for a
// missing value.
const QString valueMessage = QStringLiteral("Scrivi il valore, per esempio 12.000.");

TEST_F(AssetEditorsTest, ANewAssetIsStoredWithTodaysValueOrRefusedInOrder)
{
    struct Case {
        const char* name;
        const char* value;
        QString message; // empty: stored
        // Read only by the rows that expect to be stored, so a row with an empty message must fill
        // it; the refused rows leave it null.
        const char* stored = nullptr;
    };
    const QString noName = QString::fromStdString(coreText("Scrivi un nome."));
    // The rows fix the order of the checks. With no name and "dodici" as the value, the message is
    // about the value, so the value is checked before the name; the name is refused only once the
    // value reads, as with "15.000". Zero is a valid value, and a name made of blanks counts as
    // none.
    const std::vector<Case> cases {
        {"  Auto ", "15.000", {}, "15000"},
        {"Bici", "0", {}, "0"},
        {"Auto", "", valueMessage},
        {"", "dodici", valueMessage},
        {"   ", "15.000", noName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.value);
        // A fresh model and page for each row, because the checks below count exactly one asset,
        // or none at all.
        auto model = modelWith({});
        auto page = makePage(*model);
        QTest::mouseClick(page->newAssetButton(), Qt::LeftButton);
        settle();
        ui::AssetEditor* editor = page->assetEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Crea"));
        QTest::keyClicks(editor->nameField(), QString::fromUtf8(c.name));
        QTest::keyClicks(editor->valueField(), QString::fromUtf8(c.value));
        QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
        settle();
        writesSinceLastLook(*model);
        if (c.message.isEmpty()) {
            EXPECT_EQ(page->assetEditor(), nullptr);
            const Ledger disk = bookOnDisk();
            ASSERT_EQ(disk.assets.size(), 1u);
            EXPECT_EQ(disk.assets[0].name, QString::fromUtf8(c.name).trimmed().toStdString());
            // The symbol grid is never touched here, so this is the symbol a new asset starts
            // with, for "Bici" as much as for "Auto".
            EXPECT_EQ(disk.assets[0].symbol, "car");
            ASSERT_EQ(disk.assets[0].valuations.size(), 1u);
            EXPECT_EQ(disk.assets[0].valuations[0].date, calendar.date(2026, 3, 15, 12));
            EXPECT_EQ(disk.assets[0].valuations[0].value, dec(c.stored));
            continue;
        }
        // This has to stop the test on failure, because the lines below read the error label
        // through the old pointer.
        ASSERT_EQ(page->assetEditor(), editor);
        EXPECT_EQ(editor->errorLabel()->text(), c.message);
        EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
        EXPECT_TRUE(bookOnDisk().assets.empty());
    }
}

TEST_F(AssetEditorsTest, EditingKeepsTheValuationsAndChangesNameAndSymbol)
{
    const Asset stored = asset("Casa", {{calendar.date(2025, 1, 1, 12), "200000"}, {calendar.date(2026, 1, 1, 12), "210000"}});
    LedgerData book;
    book.assets.push_back(stored);
    auto model = modelWith(book);
    auto page = makePage(*model);
    ASSERT_EQ(page->assetRows().size(), 1u);
    QTest::mouseClick(page->assetRows()[0]->editButton(), Qt::LeftButton);
    settle();
    ui::AssetEditor* editor = page->assetEditor();
    ASSERT_NE(editor, nullptr);
    // When an existing asset is edited there is no value field at all, so code shared by both uses
    // of the editor must allow for null here.
    EXPECT_EQ(editor->valueField(), nullptr);
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Salva"));
    // setText replaces the whole stored name, where typed keys would be added to the "Casa"
    // already in the field.
    editor->nameField()->setText(QStringLiteral("Casa al mare"));
    editor->symbolGrid()->setSelection(QStringLiteral("sailboat"));
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->assetEditor(), nullptr);
    writesSinceLastLook(*model);
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.assets.size(), 1u);
    EXPECT_EQ(disk.assets[0].name, "Casa al mare");
    EXPECT_EQ(disk.assets[0].symbol, "sailboat");
    // The whole list is compared, so a valuation that was lost, added or redated by the edit would
    // show.
    EXPECT_EQ(disk.assets[0].valuations, stored.valuations);
    EXPECT_EQ(page->assetRows()[0]->nameLabel()->text(), QStringLiteral("Casa al mare"));
}

TEST_F(AssetEditorsTest, ValuationsAreRecordedAtNoonOfTheChosenDayAndAFutureOneIsTheLatest)
{
    const Asset stored = asset("Auto", {{calendar.date(2026, 1, 1, 12), "15000"}});
    LedgerData book;
    book.assets.push_back(stored);
    auto model = modelWith(book);
    auto page = makePage(*model);
    ui::AssetRow* row = page->assetRows().at(0);
    EXPECT_EQ(row->dateLabel()->text(), QStringLiteral("al 1 gen 2026"));

    // Records one valuation through the editor and returns the refusal, or an empty string when
    // the editor closed. A refused editor is cancelled before returning, so the next call starts
    // from the page again. The null check is an EXPECT with an early return because a fatal
    // assertion cannot be used in a lambda that returns a value.
    const auto valuate = [&](const QString& text, Instant day) {
        QTest::mouseClick(row->valuateButton(), Qt::LeftButton);
        settle();
        ui::ValuationEditor* editor = page->valuationEditor();
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return QString();
        // The hint is compared with the latest value at the time of each call, so after 14.000 is
        // stored the next editor must suggest that and no longer 15.000.
        EXPECT_EQ(editor->valueField()->placeholderText(),
            QString::fromStdString(format::plainNumber(page->assetRows().at(0)->asset().latestValue(), 0, 2)));
        editor->dayField()->setDay(day);
        QTest::keyClicks(editor->valueField(), text);
        QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
        settle();
        // The editor is read only while the page still has one open, and the text is copied before
        // the cancel click closes it.
        const QString message = page->valuationEditor() ? editor->errorLabel()->text() : QString();
        if (page->valuationEditor())
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        settle();
        return message;
    };
    EXPECT_EQ(valuate(QString(), calendar.date(2026, 3, 1, 9)), valueMessage);
    EXPECT_EQ(valuate(QStringLiteral("14.000"), calendar.date(2026, 3, 1, 9)), QString());
    // After today: the row shows it at once, the tiles count the value of today.
    EXPECT_EQ(valuate(QStringLiteral("99,50"), calendar.date(2026, 4, 20, 18)), QString());
    writesSinceLastLook(*model);
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.assets.size(), 1u);
    ASSERT_EQ(disk.assets[0].valuations.size(), 3u);
    // The days were passed in with the hours 9 and 18 and both come back at 12: only the day
    // chosen counts, not its hour.
    EXPECT_EQ(disk.assets[0].valuations[1].date, calendar.date(2026, 3, 1, 12));
    EXPECT_EQ(disk.assets[0].valuations[2].date, calendar.date(2026, 4, 20, 12));
    EXPECT_EQ(disk.assets[0].latestValue(), dec("99.5"));
    row = page->assetRows().at(0);
    EXPECT_EQ(row->valueLabel()->text(), ui::fmt::euro(dec("99.5")));
    EXPECT_EQ(row->dateLabel()->text(), QStringLiteral("al 20 apr 2026"));
    // On 15 March the value of 1 March, 14000, is the one in force. The 99.5 of 20 April is
    // already the asset's latest value but does not enter the total yet.
    EXPECT_EQ(page->tile(ui::WealthView::assets)->shownAmount(), ui::fmt::euro(dec("14000")));
}

} // namespace
