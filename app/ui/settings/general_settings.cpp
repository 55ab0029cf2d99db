/*
 * Builds the general tab, with the tray switch and the language choice, on top of the settings
 * store. The switch and its stored key follow each other in both directions. A language pick goes
 * through choose, which stores it and then compares it with launchLanguage_ to show or hide the
 * restart row. Restarting itself is left to the relaunch_ function, which can be replaced.
 */
#include "app/ui/settings/general_settings.h"

#include "app/model/app_texts.h"
#include "app/model/application_session.h"
#include "app/model/settings_store.h"
#include "app/ui/shell/shell_tray.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/symbol_label.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// The empty string after the switch covers a value that matches none of the cases.
QString languageTitle(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return appText("Automatico (lingua del sistema)");
    // The languages' own names, never translated.
    case AppLanguage::italian:
        return QStringLiteral("Italiano");
    case AppLanguage::english:
        return QStringLiteral("English");
    }
    return {};
}

} // namespace

// language_ is the current choice and changes with each pick; launchLanguage_ is what it is
// compared with. The default relaunch_ looks up the session when it is pressed, not now, and gives
// false when there is none.
GeneralSettings::GeneralSettings(SettingsStore& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , language_(applanguage::current(settings))
    , launchLanguage_(applanguage::launchLanguage(settings))
    , tray_(new QCheckBox(appText("Aggiunta rapida nell'area di notifica")))
    , languages_(new QButtonGroup(this))
    , relaunch_([] { return ApplicationSession::current() && ApplicationSession::current()->relaunch(); })
{
    setObjectName(QStringLiteral("generalSettings"));
    auto* form = new GroupedForm;
    tray_->setObjectName(QStringLiteral("showsMenuBarExtra"));
    // With nothing stored yet the switch starts on; the listener below uses the same default.
    tray_->setChecked(settings_.boolValue(ShellTray::settingKey, true));
    const QString trayNote
        = appText("Un'icona € nell'area di notifica per aggiungere un movimento senza aprire la finestra di Orvanta.");
    // The note is shown as the section's text, apart from the switch, so screen readers get it
    // here as the switch's description.
    tray_->setAccessibleDescription(trayNote);
    form->addSection({}, trayNote)->addRow(tray_);
    // This and the next connection form a circle that ends by itself: a toggle stores the value,
    // the store's signal sets the box to the state it already has, and setChecked with an
    // unchanged state emits no toggled.
    connect(tray_, &QCheckBox::toggled, this, [this](bool on) { settings_.setValue(ShellTray::settingKey, on); });
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == ShellTray::settingKey)
            tray_->setChecked(settings_.boolValue(ShellTray::settingKey, true));
    });

    GroupedFormSection* language = form->addSection(appText("Lingua"));
    language->addRow(appText("Lingua dell'app"), makeLanguagePicker());
    language->addRow(makeRestartRow());
    // Must follow addRow, which puts the restart row inside a row of the form: updateRestartRow
    // hides that parent, and before this there is none to hide.
    updateRestartRow();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
}

// Builds one radio button per language in a group that allows a single choice. The enum's value
// serves as the button's id, which languageButton and the toggle handler rely on to go from one to
// the other.
QWidget* GeneralSettings::makeLanguagePicker()
{
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("languagePicker"));
    auto* column = new QVBoxLayout(picker);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const AppLanguage language : applanguage::allCases()) {
        auto* button = new QRadioButton(languageTitle(language));
        button->setObjectName(QStringLiteral("language-") + applanguage::rawValue(language));
        // The current language is checked before the group's signal is connected below, so
        // building the picker does not count as a pick.
        button->setChecked(language == language_);
        languages_->addButton(button, static_cast<int>(language));
        column->addWidget(button);
    }
    // Only a pick stores; showing the tab does not. Toggled, not clicked: screen readers toggle.
    connect(languages_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // One pick toggles two buttons, the old one off and the new one on; only the second names
        // the chosen language.
        if (checked)
            choose(static_cast<AppLanguage>(id));
    });
    return picker;
}

QWidget* GeneralSettings::makeRestartRow()
{
    restartRow_ = new QWidget;
    restartRow_->setObjectName(QStringLiteral("restartRow"));
    auto* row = new QHBoxLayout(restartRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SymbolLabel(
                       QStringLiteral("arrow.clockwise"), appText("La nuova lingua si applica al riavvio di Orvanta.")),
        1, Qt::AlignVCenter);
    auto* restart = new ProminentButton(appText("Riavvia ora"));
    restart->setObjectName(QStringLiteral("restartNow"));
    row->addWidget(restart, 0, Qt::AlignVCenter);
    // A launch that fails leaves this instance running with the row shown.
    connect(restart, &QPushButton::clicked, this, [this] {
        if (relaunch_)
            relaunch_();
    });
    return restartRow_;
}

// Replaces the language that picks are compared with and updates the row at once; nothing is
// stored.
void GeneralSettings::setLaunchLanguage(AppLanguage language)
{
    launchLanguage_ = language;
    updateRestartRow();
}

// Gives null when no button in the group has this language's id.
QAbstractButton* GeneralSettings::languageButton(AppLanguage language) const
{
    return languages_->button(static_cast<int>(language));
}

// language_ must be set before updateRestartRow, which compares it. With Italian at launch,
// picking English shows the row, and going back to Italian hides it again, though both picks are
// stored.
void GeneralSettings::choose(AppLanguage language)
{
    language_ = language;
    applanguage::apply(settings_, language);
    updateRestartRow();
}

void GeneralSettings::updateRestartRow()
{
    // The row's parent (the form's row) hides with it, separator included.
    QWidget* row = restartRow_->parentWidget();
    (row ? row : restartRow_)->setVisible(language_ != launchLanguage_);
}

} // namespace orvanta::ui
