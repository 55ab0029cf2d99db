#pragma once
// The import sheet's suites: a statement written to the temporary folder, read by the real model on
// its worker, and the sheet opened on the session, its conversions waited for.

#include "app/ui/import/import_view.h"
#include "tests/app/model/model_test_support.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListView>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>

namespace orvanta::test {

class ImportTest : public ModelTest {
public:
    std::filesystem::path statement(const std::string& name, std::string_view bytes)
    {
        const std::filesystem::path file = root() / name;
        orvanta::testing::writeText(file, bytes);
        return file;
    }

    // Reads the file into the model's session as the shell's file panel would hand it over.
    static bool read(LedgerViewModel& model, const std::filesystem::path& file)
    {
        model.beginImport(file);
        return QTest::qWaitFor([&] { return !model.isReadingStatement(); }, 60000) && model.importSession();
    }

    // The sheet on the session, shown, with its first preview on screen.
    std::unique_ptr<ui::ImportView> openSheet(LedgerViewModel& model)
    {
        auto sheet = std::make_unique<ui::ImportView>(model);
        sheet->show();
        settle(*sheet);
        return sheet;
    }

    static void settle(ui::ImportView& sheet)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.isConverting(); }, 60000));
    }

    template <typename T> static T* child(const QObject& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Chooses the entry standing for `data` as a user would, then waits for the new preview.
    static void choose(ui::ImportView& sheet, const char* picker, const QVariant& data)
    {
        auto* combo = child<QComboBox>(sheet, picker);
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << picker;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        settle(sheet);
    }

    static int listedRows(const ui::ImportView& sheet, const char* list)
    {
        return child<QListView>(sheet, list)->model()->rowCount();
    }
};

} // namespace orvanta::test
