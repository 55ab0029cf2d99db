// The names on the toolbar as they are drawn: the profile switcher's and the account picker's whole,
// in Italian and English, wherever the toolbar has room; a name too long for the room left is cut at
// its end with "…" and read whole in the tooltip.

#include "app/model/app_texts.h"
#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/widgets/menu_button.h"
#include "tests/app/ui/shell/shell_test_support.h"
#include "tests/support/language_scope.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// How strongly a pixel shows the ink over the background: 0 the background, 1 the ink.
double inkiness(QRgb pixel, QRgb background, QRgb ink)
{
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    return std::min(1.0, distance(pixel, background) / static_cast<double>(std::max(1, distance(ink, background))));
}

// `text` alone, drawn as the button's style draws a label's text, in the button's font and colours,
// cropped to its ink.
QImage drawnAlone(const MenuButton& button, const QString& text, QRgb background)
{
    const QString escaped = QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
    QImage image(button.fontMetrics().horizontalAdvance(text) + 40, button.height(), QImage::Format_RGB32);
    image.fill(background);
    {
        QPainter painter(&image);
        painter.setFont(button.font());
        button.style()->drawItemText(&painter, image.rect().adjusted(10, 0, 0, 0),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button.palette(), true, escaped,
            QPalette::ButtonText);
    }
    const QRgb ink = button.palette().color(QPalette::ButtonText).rgb();
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inkiness(image.pixel(x, y), background, ink) > 0.1)
                inked |= QRect(x, y, 1, 1);
    return image.copy(inked);
}

// Whether `shot` shows `text` drawn somewhere: at the best place, hardly a pixel of its ink differs.
bool shows(const QImage& shot, const MenuButton& button, const QString& text)
{
    const QRgb background = shot.pixel(1, shot.height() / 2);
    const QRgb ink = button.palette().color(QPalette::ButtonText).rgb();
    const QImage alone = drawnAlone(button, text, background);
    if (alone.isNull() || alone.width() > shot.width() || alone.height() > shot.height())
        return false;
    for (int top = 0; top + alone.height() <= shot.height(); ++top)
        for (int left = 0; left + alone.width() <= shot.width(); ++left) {
            int differing = 0;
            const int allowed = alone.width() * alone.height() / 50;
            for (int y = 0; y < alone.height() && differing <= allowed; ++y)
                for (int x = 0; x < alone.width() && differing <= allowed; ++x)
                    if (std::abs(inkiness(shot.pixel(left + x, top + y), background, ink)
                            - inkiness(alone.pixel(x, y), background, ink))
                        > 0.35)
                        ++differing;
            if (differing <= allowed)
                return true;
        }
    return false;
}

// The tooltip the button shows under the mouse, as read.
QString tooltipOf(MenuButton& button)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    const QString text = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    QToolTip::hideText();
    return text;
}

class ToolbarNamesTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Adds the accounts (the picker shows from two on) and returns the last one's id.
    std::string addAccounts(const std::vector<std::string>& names)
    {
        std::string id;
        // The book stays on disk across restarts: an account added before is taken as it is.
        EXPECT_EQ(model().attemptChange([&](Ledger& book) {
            for (const std::string& name : names) {
                const auto found = std::find_if(book.accounts.begin(), book.accounts.end(),
                    [&](const Account& account) { return account.name == name; });
                id = found != book.accounts.end() ? found->id : addAccount(book, name, "creditcard", Decimal(0)).id;
            }
        }),
            std::nullopt);
        settle();
        return id;
    }

    MenuButton* switcher() const { return window().toolbar()->profileSwitcher(); }
    MenuButton* picker() const { return window().toolbar()->findChild<MenuButton*>(QStringLiteral("accountPicker")); }

    // The toolbar's expanding gap between the month's items and the actions: its width is the room left.
    QWidget* gap() const
    {
        ShellToolbar* toolbar = window().toolbar();
        for (QAction* action : toolbar->actions())
            if (QWidget* item = toolbar->widgetForAction(action); item && item->metaObject() == &QWidget::staticMetaObject)
                return item;
        return nullptr;
    }
};

// A 1024×640 screen under a desktop's title bar, and the window's size on a first launch.
const QSize smallScreen = MainWindow::openingGeometry(QRect(0, 0, 1024, 640), QMargins(0, 32, 0, 0)).size();

TEST_F(ToolbarNamesTest, TheSwitcherAndTheAccountPickerDrawTheirWholeNamesWhereTheToolbarHasRoom)
{
    const struct {
        const char* language;
        QString own;
        QString allAccounts;
    } cases[] = {
        {"it", QStringLiteral("Le mie finanze"), QStringLiteral("Tutti i conti")},
        {"en", QStringLiteral("My Finances"), QStringLiteral("All Accounts")},
    };
    for (const auto& c : cases) {
        const test::LanguageScope language(c.language);
        restart();
        addAccounts({"Libretto postale"});
        ASSERT_TRUE(window().toolbar()->showsAccountMenu());
        for (const QSize size : {MainWindow::defaultSize, smallScreen}) {
            SCOPED_TRACE(::testing::Message() << c.language << " " << size.width() << "x" << size.height());
            window().resize(size);
            settle();
            for (const auto& [button, name] : {std::pair {switcher(), c.own}, std::pair {picker(), c.allAccounts}}) {
                SCOPED_TRACE(button->objectName().toStdString());
                ASSERT_EQ(button->plainText(), name);
                const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(shows(shot, *button, name));
                EXPECT_FALSE(button->isElided());
                // A name drawn whole is not repeated in the tooltip, which keeps the help alone.
                EXPECT_FALSE(tooltipOf(*button).startsWith(name));
            }
        }
    }
}

TEST_F(ToolbarNamesTest, ANameTooLongForTheRoomLeftIsCutAtItsEndAndReadWholeInTheTooltip)
{
    // Names near the longest the book takes (60 characters for a family, 40 for an account).
    const ManagedProfile family = saveLongNamedFamily();
    for (const char* code : {"it", "en"}) {
        const test::LanguageScope language(code);
        restart();
        profiles->switchToProfile(family.id);
        model().setSelectedAccountID(addAccounts({"Libretto postale", "Deposito vincolato Banca Credito Coop."}));
        settle();
        ASSERT_TRUE(window().toolbar()->showsAccountMenu());
        for (const QSize size : {MainWindow::minimumContentSize, smallScreen}) {
            SCOPED_TRACE(::testing::Message() << code << " " << size.width() << "x" << size.height());
            window().resize(size);
            settle();
            // Cut only when the toolbar has no room left for it.
            ASSERT_NE(gap(), nullptr);
            EXPECT_EQ(gap()->width(), 0);
            for (MenuButton* button : {switcher(), picker()}) {
                SCOPED_TRACE(button->objectName().toStdString());
                const QString whole = button->plainText();
                ASSERT_TRUE(button->isElided());
                const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
                EXPECT_FALSE(shows(shot, *button, whole));
                // The longest beginning of the name that is drawn, followed by "…".
                qsizetype kept = 0;
                for (qsizetype length = whole.size() - 1; length > 0 && kept == 0; --length)
                    if (shows(shot, *button, whole.left(length) + QStringLiteral("…"))
                        || shows(shot, *button, whole.left(length).trimmed() + QStringLiteral("…")))
                        kept = length;
                EXPECT_GE(kept, 3);
                EXPECT_TRUE(tooltipOf(*button).startsWith(whole));
            }
        }
    }
}

} // namespace
