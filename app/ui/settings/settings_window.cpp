#include "app/ui/settings/settings_window.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/model/settings_store.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/profiles/profiles_settings.h"
#include "app/ui/settings/appearance_settings.h"
#include "app/ui/settings/settings_page.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/tab_bar_accessible.h"
#include "app/ui/widgets/window_preparation.h"

#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int profilesHeight = 460;
constexpr int footerMargin = 12;
constexpr int footerSpacing = 8;

// Tabs that tell a screen reader which one is open; the bar must not have answered before.
QTabWidget* withReadableTabs()
{
    installTabBarAccessible();
    return new QTabWidget;
}

} // namespace

SettingsWindow::SettingsWindow(ProfilesController& profiles, QWidget* parent)
    : QDialog(parent)
    , profiles_(profiles)
    , settings_(profiles.defaults())
    , tabs_(withReadableTabs())
    , general_(new GeneralSettings(settings_))
    , appearance_(new AppearanceSettings(settings_))
    , profilesTab_(new ProfilesSettings(profiles))
{
    setWindowTitle(appText("Impostazioni"));
    setAccessibleName(appText("Impostazioni"));
    tabs_->setObjectName(QStringLiteral("settingsTabs"));
    tabs_->setDocumentMode(true);
    page(SettingsTab::general, general_, GeneralSettings::tabHeight);
    backup_ = new BackupSettings(profiles_.model(), backupSeams_);
    page(SettingsTab::backup, backup_, BackupSettings::tabHeight);
    page(SettingsTab::appearance, appearance_, 0);
    page(SettingsTab::profiles, profilesTab_, profilesHeight);

    closeButton_ = new QPushButton(appText("Chiudi"));
    closeButton_->setObjectName(QStringLiteral("closeSettings"));
    closeButton_->setAutoDefault(false);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The window's height is the selected tab's, set by fitToTab.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, footerMargin);
    layout->setSpacing(footerSpacing);
    layout->addWidget(tabs_);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 0, 12, 0);
    footer->addStretch(1);
    footer->addWidget(closeButton_);
    layout->addLayout(footer);

    showStoredTab();
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        fitToTab();
        if (index >= 0)
            settingstab::store(settings_, settingstab::allCases()[static_cast<std::size_t>(index)]);
    });
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == settingstab::settingsKey)
            showStoredTab();
    });
    connect(&profiles_, &ProfilesController::modelChanged, this, &SettingsWindow::rebindBackup);
}

QWidget* SettingsWindow::page(SettingsTab tab, QWidget* content, int height)
{
    auto* holder = new SettingsPage(content, height);
    holder->setObjectName(settingstab::rawValue(tab) + QStringLiteral("Page"));
    tabs_->addTab(holder, icons::symbolIcon(settingstab::symbol(tab)), settingstab::title(tab));
    return holder;
}

SettingsTab SettingsWindow::currentTab() const
{
    return settingstab::allCases()[static_cast<std::size_t>(std::max(0, tabs_->currentIndex()))];
}

void SettingsWindow::setBackupSeams(BackupSettings::Seams seams)
{
    backupSeams_ = std::move(seams);
    backup_->setSeams(backupSeams_);
}

void SettingsWindow::setRelaunch(GeneralSettings::Relaunch relaunch)
{
    general_->setRelaunch(std::move(relaunch));
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    showStoredTab();
    QDialog::showEvent(event);
}

void SettingsWindow::showStoredTab()
{
    const int index = static_cast<int>(settingstab::stored(settings_));
    if (tabs_->currentIndex() != index)
        tabs_->setCurrentIndex(index);
    fitToTab();
}

void SettingsWindow::rebindBackup()
{
    // The old model is still alive while this runs; its tab goes now, with every connection to it.
    auto* holder = static_cast<SettingsPage*>(tabs_->widget(static_cast<int>(SettingsTab::backup)));
    // The keyboard on the old tab's control goes to the same control of the new one.
    QWidget* focus = focusWithin(backup_);
    const QString focused = focus ? focus->objectName() : QString();
    if (!focused.isEmpty())
        focus->clearFocus();
    backup_ = new BackupSettings(profiles_.model(), backupSeams_);
    holder->setContent(backup_);
    showWithPage(*backup_);
    // Made after "Chiudi": Tab reaches it where its tab stands.
    placeInTabOrder(*holder, {backup_});
    if (!focused.isEmpty()) {
        QWidget* target = backup_->findChild<QWidget*>(focused);
        if (!isTabStop(target))
            target = nextTabStopOnPage(backup_, nullptr);
        if (target)
            target->setFocus();
    }
}

void SettingsWindow::fitToTab()
{
    // The tab bar, the selected page at the height it asks for, and the closing button.
    const QWidget* page = tabs_->currentWidget();
    const int pageHeight = page ? page->sizeHint().height() : 0;
    const int height = tabs_->tabBar()->sizeHint().height() + pageHeight + footerSpacing
        + closeButton_->sizeHint().height() + footerMargin;
    // The window grows from where it stands; with its frame it stays on the screen's free area, moved up
    // when a taller tab would reach past the bottom (the page scrolls where even all of it is too little).
    const QRect frame = frameGeometry();
    const QMargins decorations(geometry().left() - frame.left(), geometry().top() - frame.top(),
        frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    QRect placed(frame.topLeft(), QSize(windowWidth, height).grownBy(decorations));
    if (const QScreen* shown = screen())
        placed = keptOnScreen(placed, shown->availableGeometry());
    setFixedSize(placed.size().shrunkBy(decorations));
    if (isVisible() && placed.topLeft() != frame.topLeft())
        move(placed.topLeft());
}

QRect SettingsWindow::keptOnScreen(const QRect& frame, const QRect& available)
{
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()));
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() + 1 - kept.width()));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() + 1 - kept.height()));
    return kept;
}

} // namespace orvanta::ui
