#include "app/ui/profiles/profiles_settings.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/profiles/profile_editor_sheet.h"
#include "app/ui/profiles/profile_row_view.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/symbol_label.h"
#include "app/ui/widgets/window_preparation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

ProfilesSettings::ProfilesSettings(ProfilesController& profiles, QWidget* parent)
    : QWidget(parent)
    , profiles_(profiles)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("profilesSettings"));
    layout_->setContentsMargins(0, 0, 0, 0);
    list_ = new RowList(
        *this, [this] { return std::vector<QWidget*>(rows_.begin(), rows_.end()); }, nullptr,
        QStringLiteral("profiles"));
    connect(&profiles_, &ProfilesController::listChanged, this, &ProfilesSettings::rebuild);
    connect(&profiles_, &ProfilesController::modelChanged, this, &ProfilesSettings::rebuild);
    rebuild();
}

ProfileRowView* ProfilesSettings::row(const QString& name) const
{
    for (ProfileRowView* row : rows_)
        if (row->name() == name)
            return row;
    return nullptr;
}

QString ProfilesSettings::message() const
{
    return messageText_.value_or(QString());
}

void ProfilesSettings::rebuild()
{
    // Where the keyboard is in the old form outside its rows (the rows keep theirs by the list's rule), as
    // the window holds it: also while the question over it ("Sposta nel Cestino") has the application's.
    QString named;
    if (form_)
        if (QWidget* focus = focusWithin(form_); focus
            && std::none_of(rows_.begin(), rows_.end(), [](QWidget* row) { return focusWithin(row) != nullptr; })) {
            named = focus->objectName();
            // Hidden with the focus, the form would send it along the window's chain first.
            focus->clearFocus();
        }
    // A row's button keeps the keys on the same button of the row now at that place (the next profile's,
    // once one went), else that row's first.
    list_->change([this] { rebuildForm(); });
    if (!named.isEmpty()) {
        QWidget* target = form_->findChild<QWidget*>(named);
        if (!isTabStop(target))
            target = nextTabStopOnPage(this, nullptr);
        if (target)
            target->setFocus();
    }
}

void ProfilesSettings::rebuildForm()
{
    if (form_) {
        // The old rows may be inside their own click ("Apri" opens a book, which lands here): they go
        // once that has returned.
        form_->hide();
        layout_->removeWidget(form_);
        form_->deleteLater();
    }
    rows_.clear();
    form_ = new GroupedForm;
    form_->setObjectName(QStringLiteral("profilesForm"));

    GroupedFormSection* section = form_->addSection(appText("Gestioni"));
    const std::optional<ManagedProfile>& open = profiles_.model().profile();
    rows_.push_back(new ProfileRowView(std::nullopt, !open));
    for (const ManagedProfile& profile : profiles_.list().profiles)
        rows_.push_back(new ProfileRowView(profile, open && open->id == profile.id));
    for (ProfileRowView* row : rows_) {
        section->addRow(row);
        const std::optional<ManagedProfile> profile = row->profile();
        connect(row, &ProfileRowView::openRequested, this,
            [this, profile] { profiles_.switchToProfile(profile ? std::optional(profile->id) : std::nullopt); });
        if (profile) {
            connect(row, &ProfileRowView::editRequested, this, [this, profile] { edit(*profile); });
            connect(row, &ProfileRowView::removeRequested, this, [this, profile] { askToRemove(*profile); });
        }
    }
    add_ = new QPushButton(
        icons::symbolIcon(QStringLiteral("person.badge.plus")), appText("Aggiungi persona o nucleo familiare…"));
    add_->setObjectName(QStringLiteral("addProfile"));
    add_->setAutoDefault(false);
    add_->setFlat(true);
    add_->setStyleSheet(QStringLiteral("text-align: left"));
    section->addRow(add_);
    connect(add_, &QPushButton::clicked, this, [this] { profiles_.setIsAddingProfile(true); });
    list_->setAdder(add_);

    message_ = new SymbolLabel(
        QStringLiteral("xmark.octagon"), message(), [] { return themePalette().expense.resolve(currentAppearance()); });
    message_->setObjectName(QStringLiteral("profilesMessage"));
    GroupedFormSection* failure = form_->addSection();
    failure->addRow(message_);
    failure->setVisible(messageText_.has_value());

    layout_->addWidget(form_);
    // Made anew after the window's other tabs and its "Chiudi": Tab reaches it where the tab stands.
    placeInTabOrder(*this, {form_});
    showWithPage(*form_);
}

void ProfilesSettings::edit(const ManagedProfile& profile)
{
    if (editor_)
        return;
    editor_ = new ProfileEditorSheet(profiles_, profile, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

void ProfilesSettings::askToRemove(const ManagedProfile& profile)
{
    if (confirmation_)
        return;
    Confirmation question;
    question.title = appText("Eliminare «%@»?", {profile.displayName()});
    question.message = appText("Movimenti e allegati di questa gestione finiscono nel Cestino: finché non lo svuoti "
                               "puoi recuperarli dal gestore dei file. I backup restano dove sono.");
    question.destructiveText = appText("Sposta nel Cestino");
    question.objectName = QStringLiteral("removeProfileConfirmation");
    const Uuid id = profile.id;
    confirmation_ = openConfirmation(this, question, [this, id] {
        if (const std::optional<QString> failure = profiles_.moveProfileToTrash(id)) {
            messageText_ = *failure;
            rebuild();
        }
    });
}

} // namespace orvanta::ui
