// The desktop's file panels are made once per window and kept between uses: each use opens the same
// panel with nothing of the last use's choice in it, and is answered once, by its own answer.

#include "app/ui/shell/desktop_file_panels.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

using Choice = std::optional<std::filesystem::path>;

struct PanelCase {
    const char* name;
    const char* objectName;
    // An open panel picks a file that is there; a save panel a new one (an existing one asks first).
    bool existing;
    // The name the panel offers when it opens.
    const char* offeredName;
    void (*choose)(DesktopFilePanels&, QWidget*, FilePanels::Answer);
};

void PrintTo(const PanelCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopFilePanelsTest : public ::testing::TestWithParam<PanelCase> {
public:
    QFileDialog* shownPanel(QWidget& window) const
    {
        auto* panel = window.findChild<QFileDialog*>(QLatin1String(GetParam().objectName));
        return panel && panel->isVisible() ? panel : nullptr;
    }
};

TEST_P(DesktopFilePanelsTest, ThePanelIsKeptAndEachUseAnsweredOnceByItsOwnAnswer)
{
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "scelto.csv";
    if (GetParam().existing)
        std::ofstream(file) << "Data;Importo\n";
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DesktopFilePanels panels;

    std::vector<Choice> first;
    GetParam().choose(panels, &window, [&](Choice chosen) { first.push_back(std::move(chosen)); });
    QPointer<QFileDialog> panel = shownPanel(window);
    ASSERT_TRUE(panel);
    panel->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(panel.data())->accept();
    QCoreApplication::processEvents();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front(), file);

    std::vector<Choice> second;
    GetParam().choose(panels, &window, [&](Choice chosen) { second.push_back(std::move(chosen)); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(panel);
    EXPECT_EQ(shownPanel(window), panel.data());
    EXPECT_EQ(window.findChildren<QFileDialog*>().size(), 1);
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    // Only what this use offers: the proposed name, or nothing.
    const QString offered = QLatin1String(GetParam().offeredName);
    EXPECT_TRUE(offered.isEmpty() ? name->text().isEmpty() : name->text().endsWith(offered)) << name->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), name);
    panel->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, std::vector<Choice> {std::nullopt});
    EXPECT_FALSE(panel->isVisible());
}

const PanelCase panelCases[] = {
    {"Statement", "statementPanel", true, "",
        [](DesktopFilePanels& p, QWidget* w, FilePanels::Answer a) { p.chooseStatement(w, std::move(a)); }},
    {"Export", "exportPanel", false, "movimenti.csv",
        [](DesktopFilePanels& p, QWidget* w, FilePanels::Answer a) {
            p.chooseExportFile(w, QStringLiteral("movimenti"), std::move(a));
        }},
};

INSTANTIATE_TEST_SUITE_P(Panels, DesktopFilePanelsTest, ::testing::ValuesIn(panelCases),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

} // namespace
