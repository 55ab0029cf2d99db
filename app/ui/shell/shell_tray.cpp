/*
 * Keeps a tray icon in step with a stored setting and the desktop's tray, and opens a popup panel
 * from it. update() is where the icon is made and dropped, together with the TrayNotifications
 * object that depends on it. A click on the icon reaches togglePanel(), which builds a fresh panel
 * each time and places it. Closing a panel also destroys it, and the moment of that destruction
 * decides whether the next click may open another.
 */
#include "app/ui/shell/shell_tray.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/model/salary_notifier.h"
#include "app/model/settings_store.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/shell/screen_seams.h"
#include "app/ui/shell/shell_commands.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace orvanta::ui {

ShellTray::ShellTray(
    ProfilesController& profiles, ShellCommands& commands, std::function<bool()> trayAvailable, QObject* parent)
    : QObject(parent)
    , profiles_(profiles)
    , commands_(commands)
    , trayAvailable_(std::move(trayAvailable))
{
    connect(&profiles_.defaults(), &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == settingKey)
            update();
    });
    // The panel shows the open book: another book closes it.
    connect(&profiles_, &ProfilesController::modelChanged, this, &ShellTray::closePanel);
    update();
}

ShellTray::~ShellTray()
{
    // The panel has no parent that would delete it, so it is closed here. The shared service was
    // handed a plain pointer, which must be withdrawn before notifications_ is destroyed.
    closePanel();
    if (notifications_)
        SalaryNotifier::sharedService().remove(notifications_.get());
}

std::function<bool()> ShellTray::defaultAvailability()
{
    return [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

bool ShellTray::isShown() const
{
    return icon_ && icon_->isVisible();
}

QFrame* ShellTray::panel() const
{
    // A closed panel is hidden at once but deleted a little later, so the pointer alone does not
    // prove that it is open.
    return panel_ && panel_->isVisible() ? panel_.data() : nullptr;
}

void ShellTray::update()
{
    const bool wanted = profiles_.defaults().boolValue(settingKey, true) && trayAvailable_();
    // Nothing to do when the state already matches, so shownChanged() is not emitted for a setting
    // written again with the same value.
    if (wanted == isShown())
        return;
    if (wanted) {
        icon_ = std::make_unique<QSystemTrayIcon>(icons::symbolIcon(QStringLiteral("eurosign.circle")));
        icon_->setToolTip(appText("Orvanta"));
        connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                togglePanel();
        });
        icon_->show();
        notifications_ = std::make_unique<TrayNotifications>(icon_.get());
        SalaryNotifier::sharedService().append(notifications_.get());
    } else {
        // Taken down in the reverse order of the setup: TrayNotifications was given the icon's
        // plain pointer, so it leaves the service and goes before the icon does.
        closePanel();
        SalaryNotifier::sharedService().remove(notifications_.get());
        notifications_.reset();
        icon_.reset();
    }
    Q_EMIT shownChanged();
}

void ShellTray::togglePanel()
{
    if (panel()) {
        closePanel();
        return;
    }
    // The timer is invalid until a first panel has been destroyed, so the very first click opens
    // at once. Later, a click 40 ms after the destruction is taken as the one that closed the
    // panel, while one after 300 ms opens a new panel.
    if (sinceClosed_.isValid() && sinceClosed_.elapsed() < 250)
        return;
    auto* frame = new QFrame(nullptr, Qt::Popup);
    frame->setObjectName(QStringLiteral("trayPanel"));
    frame->setAccessibleName(appText("Orvanta"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeTrayPanel(profiles_, frame));
    frame->addActions(commands_.all());
    frame->setFixedWidth(panelWidth);
    frame->adjustSize();
    // With this object as the context, the connection ends with the tray, and a panel destroyed
    // later cannot touch sinceClosed_.
    connect(frame, &QObject::destroyed, this, [this] { sinceClosed_.start(); });

    // By the icon when the desktop says where it is, else by the pointer; inside the screen.
    QPoint at = QCursor::pos();
    if (icon_ && icon_->geometry().isValid())
        at = icon_->geometry().bottomLeft();
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. On an area from 0 to 1919 a 300-wide panel asked to open at 1900 moves to
        // 1619. The size must already be settled by adjustSize() for this to hold.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - frame->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - frame->height())));
    }
    frame->move(at);
    panel_ = frame;
    frame->show();
}

void ShellTray::closePanel()
{
    if (panel_)
        panel_->close();
}

} // namespace orvanta::ui
