// A window that loses or regains activation (a sheet opening over it, the user switching windows) shows
// its selections and its focus in the inactive colours, and nothing else changes: only what changes
// repaints, and the window then shows exactly what a full repaint would, in every theme.

#include "app/ui/import/import_view.h"
#include "app/ui/movements/stat_tile.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/shell/model_presentations.h"
#include "app/ui/shell/sidebar_view.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/support/image_difference.h"
#include "tests/app/support/paint_counter.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

using namespace orvanta;
using namespace orvanta::ui;
using Page = SidebarItem::Page;

namespace {

// Lets the pending repaints reach the backing store.
void flush()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Activates `window` as the window system does, and waits for Qt to have delivered it.
bool activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

class ActivationRepaintTest : public test::ShellTest {
public:
    ThemeManager themes {settings.store(), ThemeManager::SystemAppearanceSource::manual};

    // A blinking text cursor would differ between the two images.
    ActivationRepaintTest() { QGuiApplication::styleHints()->setCursorFlashTime(0); }

    // The movements of March, with the third one selected and the keyboard focus on the list. The
    // sidebar shows its page selected without the focus.
    TransactionTableView& startWithSelectedMovement()
    {
        LedgerData book;
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        for (int day = 1; day <= 20; ++day)
            book.transactions.push_back(marchExpense("Spesa al mercato", 5 + day, day));
        writeBook(book);
        start();
        model().setSidebarSelection(SidebarItem(Page::transactions));
        flush();
        auto* page = window().findChild<TransactionsPage*>();
        EXPECT_TRUE(page && page->isVisible());
        TransactionTableView& table = *page->table();
        table.selectionModel()->select(
            table.model()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table.setFocus(Qt::TabFocusReason);
        window().setAttribute(Qt::WA_KeyboardFocusChange);
        EXPECT_TRUE(activate(window()));
        flush();
        return table;
    }

    // Opens the import sheet over the window, with a short statement, and waits until it is active.
    ImportView* openImportSheet()
    {
        const std::filesystem::path statement = root() / "estratto.csv";
        std::string text = "Data;Importo;Descrizione\n";
        for (int day = 1; day <= 5; ++day)
            text += std::to_string(day) + "/03/2026;-12,50;Pane e latte\n";
        orvanta::testing::writeText(statement, text);
        model().chooseImportFile();
        panels.answer(statement);
        if (!QTest::qWaitFor([&] { return window().presentations()->importSheet() != nullptr; }, 30000))
            return nullptr;
        auto* sheet = qobject_cast<ImportView*>(window().presentations()->importSheet());
        if (!sheet || !QTest::qWaitFor([&] { return sheet->isVisible() && !sheet->isConverting(); }, 30000))
            return nullptr;
        if (!QTest::qWaitForWindowActive(sheet))
            return nullptr;
        flush();
        return sheet;
    }
};

TEST_F(ActivationRepaintTest, ASheetOpeningRepaintsOnlyWhatTheInactiveColoursChange)
{
    TransactionTableView& table = startWithSelectedMovement();
    std::map<QWidget*, std::unique_ptr<test::PaintCounter>> counters;
    for (QWidget* widget : window().findChildren<QWidget*>())
        if (widget->isVisible() && !widget->isWindow())
            widget->installEventFilter(
                counters.emplace(widget, std::make_unique<test::PaintCounter>()).first->second.get());

    ASSERT_TRUE(openImportSheet());

    // The list loses the focus, and shows its selection without it.
    EXPECT_GT(counters.at(table.viewport())->paints, 0);
    // The figures above the list, and the labels, look the same and stay as they are.
    const auto tiles = window().findChildren<StatTile*>();
    ASSERT_FALSE(tiles.empty());
    for (StatTile* tile : tiles) {
        if (tile->isVisible()) {
            EXPECT_EQ(counters.at(tile)->paints, 0) << tile->objectName().toStdString();
        }
    }
    std::string painted;
    int count = 0;
    for (const auto& [widget, counter] : counters)
        if (counter->paints > 0 && !table.isAncestorOf(widget) && !window().sidebar()->isAncestorOf(widget)) {
            ++count;
            painted += std::string(" ") + widget->metaObject()->className();
        }
    // Besides the two lists, hardly anything: the menu bar, the page's background under the list.
    EXPECT_LE(count, 4) << "of " << counters.size() << " widgets:" << painted;
}

// Every theme, light and dark, and the window before and after the change.
class ActivationLookTest : public ActivationRepaintTest, public ::testing::WithParamInterface<AppTheme> { };

TEST_P(ActivationLookTest, TheMainWindowShowsWhatAFullRepaintWouldAsASheetOpensAndCloses)
{
    themes.setTheme(GetParam());
    startWithSelectedMovement();
    ASSERT_EQ(test::differing(test::onScreen(window()), test::repainted(window())), QRect());

    ImportView* sheet = openImportSheet();
    ASSERT_TRUE(sheet);
    ASSERT_FALSE(window().isActiveWindow());
    EXPECT_EQ(test::differing(test::onScreen(window()), test::repainted(window())), QRect());

    sheet->reject();
    ASSERT_TRUE(activate(window()));
    flush();
    EXPECT_EQ(test::differing(test::onScreen(window()), test::repainted(window())), QRect());
}

// Paints a selected row in the selection's colours of its view's palette, which follow the window's
// activation whatever the view's focus (the views hand their delegates the active colours unless the
// view has the focus).
class ViewPaletteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette palette = option.widget->palette();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, palette.color(QPalette::Highlight));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect, Qt::AlignVCenter, index.data().toString());
    }
};

// The controls whose look follows the activation, beside controls whose look does not.
struct Controls {
    QWidget window;
    QListWidget* list = nullptr;
    QLineEdit* focused = nullptr;
    QLineEdit* selected = nullptr;

    Controls()
    {
        window.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&window);
        list = new QListWidget;
        list->addItems({QStringLiteral("Casa"), QStringLiteral("Spesa"), QStringLiteral("Svago")});
        list->setCurrentRow(1);
        list->setItemDelegate(new ViewPaletteDelegate(list));
        grid->addWidget(list, 0, 0, 3, 1);
        focused = new QLineEdit(QStringLiteral("Affitto di marzo"));
        grid->addWidget(focused, 0, 1);
        selected = new QLineEdit(QStringLiteral("Bolletta della luce"));
        grid->addWidget(selected, 1, 1);
        auto* label = new QLabel(QStringLiteral("Saldo del conto corrente"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setSelection(0, 5);
        grid->addWidget(label, 2, 1);
        auto* notes = new QTextEdit(QStringLiteral("Note sul movimento"));
        QTextCursor cursor = notes->textCursor();
        cursor.select(QTextCursor::WordUnderCursor);
        notes->setTextCursor(cursor);
        notes->setFixedHeight(60);
        grid->addWidget(notes, 3, 0);
        auto* save = new QPushButton(QStringLiteral("Salva"));
        save->setDefault(true);
        grid->addWidget(save, 3, 1);
        auto* check = new QCheckBox(QStringLiteral("Ricorrente"));
        check->setChecked(true);
        grid->addWidget(check, 4, 0);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Mensile"), QStringLiteral("Annuale")});
        grid->addWidget(combo, 4, 1);
        grid->addWidget(new QSpinBox, 5, 0);
        auto* progress = new QProgressBar;
        progress->setValue(40);
        grid->addWidget(progress, 5, 1);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setValue(60);
        grid->addWidget(slider, 6, 0);
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("Generale"));
        tabs->addTab(QStringLiteral("Avanzate"));
        grid->addWidget(tabs, 6, 1);
        grid->addWidget(new ProminentButton(QStringLiteral("Nuovo movimento")), 7, 0);
        grid->addWidget(new MenuButton(QStringLiteral("Tutte le categorie"), new QMenu(&window)), 7, 1);
        auto* segments = new SegmentedControl(
            {{QStringLiteral("mese"), QStringLiteral("Mese")}, {QStringLiteral("anno"), QStringLiteral("Anno")}});
        segments->setCurrentIndex(0);
        grid->addWidget(segments, 8, 0);
        window.resize(520, 420);
    }
};

TEST_P(ActivationLookTest, TheSharedControlsShowWhatAFullRepaintWouldAsADialogTakesTheActivation)
{
    themes.setTheme(GetParam());
    Controls controls;
    controls.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controls.window));
    ASSERT_TRUE(activate(controls.window));
    // A field without the focus drops its selection a turn after its window is activated.
    flush();
    controls.selected->setSelection(0, 8);
    controls.focused->setFocus(Qt::TabFocusReason);
    controls.focused->selectAll();
    controls.window.setAttribute(Qt::WA_KeyboardFocusChange);
    flush();
    ASSERT_EQ(test::differing(test::onScreen(controls.window), test::repainted(controls.window)), QRect());

    QDialog dialog(&controls.window);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.resize(200, 100);
    dialog.show();
    ASSERT_TRUE(activate(dialog));
    flush();
    ASSERT_FALSE(controls.window.isActiveWindow());
    EXPECT_EQ(test::differing(test::onScreen(controls.window), test::repainted(controls.window)), QRect());

    dialog.hide();
    ASSERT_TRUE(activate(controls.window));
    flush();
    EXPECT_EQ(test::differing(test::onScreen(controls.window), test::repainted(controls.window)), QRect());
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, ActivationLookTest, ::testing::ValuesIn(allAppThemes()),
    [](const ::testing::TestParamInfo<AppTheme>& info) { return rawValue(info.param).toStdString(); });

} // namespace
