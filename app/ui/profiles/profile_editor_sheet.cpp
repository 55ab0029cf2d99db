/*
 * Builds the form for one managed profile and hands the result to the profiles controller. The
 * radio group and kind_ are kept in step through setKind, which leads to updateForKind for the
 * texts and the first name row, and from there to fitHeight. save puts the widgets' contents into
 * a profile and either closes the sheet or shows the controller's refusal and leaves it open for
 * another try. The sheet's height is fixed, so whatever shows, hides or rewraps a row has to end
 * in fitHeight.
 */
#include "app/ui/profiles/profile_editor_sheet.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

QString footer(ManagedProfile::Kind kind)
{
    return kind == ManagedProfile::Kind::person
        ? appText("Ogni gestione ha movimenti, allegati e backup separati dai tuoi. Nei backup compaiono nome e "
                  "cognome, così si riconoscono subito.")
        : appText("Ogni gestione ha movimenti, allegati e backup separati dai tuoi. Nei backup compare il cognome "
                  "della famiglia, così si riconoscono subito.");
}

// Serves as both the visible row label and the field's accessible name, so the two stay alike.
QString lastNameLabel(ManagedProfile::Kind kind)
{
    return kind == ManagedProfile::Kind::person ? appText("Cognome") : appText("Cognome della famiglia");
}

} // namespace

ProfileEditorSheet::ProfileEditorSheet(
    ProfilesController& profiles, std::optional<ManagedProfile> editing, QWidget* parent)
    : QDialog(parent)
    , profiles_(profiles)
    , editing_(std::move(editing))
    , kinds_(new QButtonGroup(this))
    , firstName_(new QLineEdit)
    , lastName_(new QLineEdit)
    , error_(new PlainLabel)
{
    setObjectName(QStringLiteral("profileEditor"));
    // From here on only the member editing_ tells an edit from a new profile; the parameter has
    // been moved from and must not be read.
    setWindowTitle(editing_ ? appText("Modifica gestione") : appText("Nuova gestione"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    // The kind has to be set before the radio buttons, footer and labels below are made, as they
    // all start from it.
    if (editing_) {
        kind_ = editing_->kind;
        firstName_->setText(QString::fromStdString(editing_->firstName));
        lastName_->setText(QString::fromStdString(editing_->lastName));
    }

    auto* kindPicker = new QWidget;
    kindPicker->setObjectName(QStringLiteral("kindPicker"));
    auto* kindColumn = new QVBoxLayout(kindPicker);
    kindColumn->setContentsMargins(0, 0, 0, 0);
    kindColumn->setSpacing(4);
    const struct {
        ManagedProfile::Kind kind;
        QString title;
        QString symbol;
        const char* name;
    } choices[] = {
        {ManagedProfile::Kind::person, appText("Una persona"), QStringLiteral("person.fill"), "kind-person"},
        {ManagedProfile::Kind::household, appText("Un nucleo familiare"), QStringLiteral("house.fill"),
            "kind-household"},
    };
    for (const auto& choice : choices) {
        auto* radio = new QRadioButton(choice.title);
        radio->setObjectName(QLatin1String(choice.name));
        radio->setIcon(icons::symbolIcon(choice.symbol));
        radio->setChecked(choice.kind == kind_);
        // The enum's value is the button's id in the group; the toggle handler and kindButton both
        // rely on that to get from one to the other. The starting button is checked before the
        // handler is connected, because setKind would reach for rows that do not exist yet.
        kinds_->addButton(radio, static_cast<int>(choice.kind));
        kindColumn->addWidget(radio);
    }
    // Toggled, not clicked: a screen reader checks a radio button without a click.
    connect(kinds_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A switch reports twice, once for the button going off and once for the one going on;
        // only the second carries the new kind.
        if (checked)
            setKind(static_cast<ManagedProfile::Kind>(id));
    });

    auto* form = new GroupedForm;
    form_ = form;
    section_ = form->addSection({}, footer(kind_));
    section_->addRow(appText("Gestisci le finanze di"), kindPicker);
    firstName_->setObjectName(QStringLiteral("firstName"));
    firstName_->setPlaceholderText(QStringLiteral("Giulia"));
    firstNameRow_ = section_->addRow(appTextInContext("nome di persona", "Nome"), firstName_);
    lastName_->setObjectName(QStringLiteral("lastName"));
    lastName_->setPlaceholderText(QStringLiteral("Bianchi"));
    GroupedFormRow* lastRow = section_->addRow(lastNameLabel(kind_), lastName_);
    // Kept so the label's text can follow the kind; updateForKind leaves the label alone if none
    // was found here.
    lastNameLabel_ = lastRow->findChild<QLabel*>(QStringLiteral("rowLabel"));

    // The controller's message as it stands, plain, in red.
    error_->setObjectName(QStringLiteral("profileError"));
    error_->setWordWrap(true);
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, namedColor(NamedColor::red));
    error_->setPalette(red);
    // The message has a section of its own, so hiding that section takes the whole block out of
    // the form until a save is refused.
    GroupedFormSection* errors = form->addSection();
    errors->addRow(error_);
    errorSection_ = errors;
    errorSection_->hide();

    // Cancel leading the confirm button, which Return presses; Escape cancels.
    auto* cancel = new QPushButton(appText("Annulla"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto default unless told otherwise, and Return would then press
    // Cancel while it has the focus.
    cancel->setAutoDefault(false);
    confirm_ = new QPushButton(editing_ ? appText("Salva") : appText("Aggiungi"));
    confirm_->setObjectName(QStringLiteral("confirm"));
    confirm_->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &ProfileEditorSheet::save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(form, 1);
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(20, 0, 20, 0);
    footerRow->addStretch(1);
    footerRow->addWidget(cancel);
    footerRow->addWidget(confirm_);
    layout->addLayout(footerRow);
    // Has to come after the layout and the confirm button exist, since fitHeight reads both.
    updateForKind();
    // Tab goes from the chosen kind to the first name and then the last name; for a household the
    // hidden first name is passed over.
    setTabOrder(kinds_->button(static_cast<int>(kind_)), firstName_);
    setTabOrder(firstName_, lastName_);
}

QAbstractButton* ProfileEditorSheet::kindButton(ManagedProfile::Kind kind) const
{
    return kinds_->button(static_cast<int>(kind));
}

QString ProfileEditorSheet::errorText() const
{
    // Asks isHidden rather than isVisible, which would also be false while the sheet itself is not
    // on screen.
    return errorSection_->isHidden() ? QString() : error_->text();
}

void ProfileEditorSheet::setKind(ManagedProfile::Kind kind)
{
    kind_ = kind;
    // Called from code, this checks the button, whose toggle calls setKind again with the same
    // kind. By then the button is checked, so the second call goes no deeper, and running
    // updateForKind twice changes nothing.
    if (QAbstractButton* button = kindButton(kind); button && !button->isChecked())
        button->setChecked(true);
    updateForKind();
}

void ProfileEditorSheet::updateForKind()
{
    const bool person = kind_ == ManagedProfile::Kind::person;
    // Hidden, the first name keeps its text for when a person is chosen again.
    firstNameRow_->setVisible(person);
    if (auto* label = qobject_cast<QLabel*>(lastNameLabel_))
        label->setText(lastNameLabel(kind_));
    lastName_->setAccessibleName(lastNameLabel(kind_));
    section_->setFooter(footer(kind_));
    // Last, because the first name row and the footer's text both affect the height the form
    // needs.
    fitHeight();
}

void ProfileEditorSheet::fitHeight()
{
    // As high as the form's sections need at the sheet's width, with the buttons under them.
    const QMargins margins = layout()->contentsMargins();
    // A form 300 high with spacing 6, a button of 24 and margins of 0 and 12 gives 342.
    setFixedHeight(form_->heightForWidth(sheetWidth) + layout()->spacing() + confirm_->sizeHint().height()
        + margins.top() + margins.bottom());
}

void ProfileEditorSheet::save()
{
    ManagedProfile profile;
    if (editing_) {
        // Starting from the stored copy keeps its id, creation time and whatever else is not
        // edited here.
        profile = *editing_;
    } else {
        // A new profile gets a fresh id on each attempt, so one refused and saved again goes out
        // under another id.
        profile.id = Uuid::random();
        profile.createdAt = profiles_.model().now();
    }
    profile.kind = kind_;
    // The first name is sent for a household too, even though its row is hidden.
    profile.firstName = firstName_->text().toStdString();
    profile.lastName = lastName_->text().toStdString();
    // Both calls return nothing on success and the text to show on refusal.
    const std::optional<QString> refusal = editing_ ? profiles_.updateProfile(profile) : profiles_.addProfile(profile);
    if (!refusal) {
        accept();
        return;
    }
    error_->setText(*refusal);
    error_->setAccessibleName(*refusal);
    errorSection_->show();
    fitHeight();
}

} // namespace orvanta::ui
