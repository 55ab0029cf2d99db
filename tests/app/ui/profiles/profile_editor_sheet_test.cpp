// The profile editor over the real profiles controller: what each input stores or answers, the add that
// opens the new book, a kind change of the open profile, and a list file that cannot be written.

#include "app/ui/profiles/profile_editor_sheet.h"
#include "tests/app/ui/profiles/profiles_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

using Kind = ManagedProfile::Kind;

// Drives the sheet through its fields and buttons, then checks what the controller holds, what the
// list file holds and what the window shows, since a correct save has to change all three
// together.
class ProfileEditorSheetTest : public test::ProfilesUiTest {
public:
    // A new-profile sheet as the main window presents it.
    ProfileEditorSheet* addSheet()
    {
        profiles->setIsAddingProfile(true);
        auto* sheet = qobject_cast<ProfileEditorSheet*>(window().addProfileSheet());
        // A function that returns a value cannot use ASSERT, so a missing sheet is only recorded
        // here and each caller asserts on the pointer before using it.
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }
    // As typed (keyClicks takes only ASCII; insert() goes the same way into the field).
    static void type(QLineEdit* field, const QString& text)
    {
        // Whatever the field held is selected and deleted first, so the text replaces the old
        // content and is not added to it.
        field->setFocus();
        field->selectAll();
        field->del();
        field->insert(text);
    }
    // Takes a string because one character as the user sees it can be several code units, which
    // QString's own repeating constructor, built on a single QChar, cannot hold.
    static QString repeated(const QString& grapheme, int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += grapheme;
        return text;
    }
};

// Both messages are compared whole with the sheet's error text, so new wording in the app needs
// the same change here.
const QString tooLong = QStringLiteral("Nome e cognome possono avere al massimo 60 caratteri ciascuno.");
const QString duplicate = QStringLiteral("Esiste già una gestione con questo nome.");

TEST_F(ProfileEditorSheetTest, EachInputIsStoredTrimmedOrAnsweredWithItsMessageAndTheSheetStaysOpen)
{
    // "e" and a combining acute accent: two code points, one character as the user sees it.
    const QString accented = QStringLiteral("e\u0301");
    // An empty message marks a case that is stored. The two stored names are read only then, so
    // refused cases leave them empty. The pair with 60 and 61 accented letters, 120 and 122 code
    // units, shows that the limit counts visible characters.
    const struct {
        const char* name;
        Kind kind;
        QString first;
        QString last;
        QString message; // empty: stored
        std::string storedFirst;
        std::string storedLast;
    } cases[] = {
        {"empty first name", Kind::person, {}, QStringLiteral("Verdi"), QStringLiteral("Scrivi il nome della persona."),
            {}, {}},
        {"blank last name", Kind::person, QStringLiteral("Luca"), QStringLiteral("   "),
            QStringLiteral("Scrivi il cognome."), {}, {}},
        {"60 characters", Kind::person, QStringLiteral("Luca"), repeated(accented, 60), {}, "Luca",
            repeated(accented, 60).toStdString()},
        {"61 characters", Kind::person, QStringLiteral("Luca"), repeated(accented, 61), tooLong, {}, {}},
        {"same name in another case", Kind::person, QStringLiteral("anna"), QStringLiteral("ROSSI"), duplicate, {}, {}},
        {"same name without accents", Kind::person, QStringLiteral("Nicolo"), QStringLiteral("Bianchi"), duplicate, {},
            {}},
        {"household with a typed first name", Kind::household, QStringLiteral("Pietro"), QStringLiteral("Neri"), {}, "",
            "Neri"},
        {"padded names", Kind::person, QStringLiteral("  Marta "), QStringLiteral(" Gialli  "), {}, "Marta", "Gialli"},
    };
    // The two people already in the list are what the duplicate cases collide with: Anna Rossi in
    // another case, and Nicolò Bianchi without the accent.
    startWith({person("Anna", "Rossi", 1), person("Nicolò", "Bianchi", 2)});
    // The cases share one list and stored profiles stay in it, growing it from two to five by the
    // end. A new case therefore must not repeat a name stored by an earlier one, unless it expects
    // the duplicate message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileEditorSheet* sheet = addSheet();
        ASSERT_NE(sheet, nullptr);
        // The first name is typed before the kind changes; a household keeps it only in the field.
        type(sheet->firstNameField(), c.first);
        if (c.kind == Kind::household)
            QTest::mouseClick(sheet->kindButton(Kind::household), Qt::LeftButton);
        type(sheet->lastNameField(), c.last);
        // Copied before Return is pressed, so a refused input can be shown to have left both the
        // list in memory and the one on disk as they were.
        const ProfileList before = profiles->list();
        QTest::keyClick(sheet->lastNameField(), Qt::Key_Return);
        // Qt holds back deletions asked for with deleteLater until they are delivered. Delivering
        // them by hand lets the checks below see whether the window has let go of its sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!c.message.isEmpty()) {
            EXPECT_EQ(window().addProfileSheet(), sheet);
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(sheet->errorText(), c.message);
            EXPECT_EQ(profiles->list(), before);
            EXPECT_EQ(listOnDisk(), before);
            EXPECT_EQ(sheet->firstNameField()->text(), c.first); // the form as it was
            // A refused sheet is still open, so it is dismissed and its deletion delivered before
            // the next case asks the window for a new one.
            sheet->reject();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        EXPECT_EQ(window().addProfileSheet(), nullptr);
        EXPECT_FALSE(profiles->isAddingProfile());
        ASSERT_EQ(profiles->list().profiles.size(), before.profiles.size() + 1);
        // A new profile goes to the end of the list. It is copied, so the checks below do not
        // depend on the controller's list staying in place.
        const ManagedProfile stored = profiles->list().profiles.back();
        EXPECT_EQ(stored.kind, c.kind);
        // For the household case the field held Pietro, yet the stored first name must be empty.
        EXPECT_EQ(stored.firstName, c.storedFirst);
        EXPECT_EQ(stored.lastName, c.storedLast);
        EXPECT_EQ(listOnDisk(), profiles->list());
        // The new book is open, empty, and the switcher says whose it is.
        ASSERT_TRUE(model().profile());
        EXPECT_EQ(model().profile()->id, stored.id);
        EXPECT_TRUE(model().ledger().transactions.empty());
        EXPECT_EQ(switcherLabel(), QString::fromStdString(stored.displayName()));
        // Closes the new book, so the next case again starts with no profile open.
        profiles->switchToProfile(std::nullopt);
    }
}

TEST_F(ProfileEditorSheetTest, ChangingTheKindHidesTheFirstNameAndKeepsItsText)
{
    start();
    ProfileEditorSheet* sheet = addSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), ProfileEditorSheet::sheetWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("Aggiungi"));
    QTest::keyClicks(sheet->firstNameField(), QStringLiteral("Giorgio"));
    QTest::mouseClick(sheet->kindButton(Kind::household), Qt::LeftButton);
    // isVisibleTo asks whether the field would show if the sheet did, so the answer depends on the
    // field's own hiding and not on the state of the window.
    EXPECT_FALSE(sheet->firstNameField()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->lastNameField()->accessibleName(), QStringLiteral("Cognome della famiglia"));
    QTest::mouseClick(sheet->kindButton(Kind::person), Qt::LeftButton);
    EXPECT_TRUE(sheet->firstNameField()->isVisibleTo(sheet));
    // Going to household and back must not clear what was typed: the field is only hidden.
    EXPECT_EQ(sheet->firstNameField()->text(), QStringLiteral("Giorgio"));
    EXPECT_EQ(sheet->lastNameField()->accessibleName(), QStringLiteral("Cognome"));

    // Escape cancels: nothing stored, nothing reported.
    QTest::keyClick(sheet->lastNameField(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window().addProfileSheet(), nullptr);
    EXPECT_TRUE(profiles->list().profiles.empty());
    // Cancelling must not even create the list file, which a needless save of an empty list would
    // do.
    EXPECT_FALSE(std::filesystem::exists(listFile()));
}

TEST_F(ProfileEditorSheetTest, AKindCheckedByAScreenReaderTakesEffectAsAClickDoes)
{
    start();
    ProfileEditorSheet* sheet = addSheet();
    ASSERT_NE(sheet, nullptr);
    // A screen reader checks the radio button through its toggle action: no click is made.
    QAccessibleInterface* household = QAccessible::queryAccessibleInterface(sheet->kindButton(Kind::household));
    ASSERT_TRUE(household && household->actionInterface());
    // Toggling changes the checked state without the clicked signal. A sheet that listened only
    // for clicks would show the household button checked while kind() still said person, so both
    // are checked below.
    household->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(sheet->kindButton(Kind::household)->isChecked());
    EXPECT_EQ(sheet->kind(), Kind::household);
    EXPECT_FALSE(sheet->firstNameField()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->lastNameField()->accessibleName(), QStringLiteral("Cognome della famiglia"));

    type(sheet->lastNameField(), QStringLiteral("Neri"));
    sheet->confirmButton()->click();
    // The count is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(listOnDisk().profiles.size(), 1u);
    EXPECT_EQ(listOnDisk().profiles.front().kind, Kind::household);
    EXPECT_EQ(listOnDisk().profiles.front().displayName(), "Famiglia Neri");
}

TEST_F(ProfileEditorSheetTest, EditingTheOpenProfilesKindOpensItAgainUnderItsNewName)
{
    ManagedProfile anna = person("Anna", "Rossi");
    startWith({anna});
    profiles->switchToProfile(anna.id);
    // Kept only to compare addresses: saving must put another view model in place, and this one
    // may be gone by then, so it must not be dereferenced.
    const LedgerViewModel* before = &model();

    // Passing a profile makes this an edit, which shows on the button: Salva and not Aggiungi. The
    // sheet lives on the stack with the window as parent, so it must be destroyed before the
    // window, as the end of the test does.
    ProfileEditorSheet sheet(*profiles, anna, &window());
    EXPECT_EQ(sheet.confirmButton()->text(), QStringLiteral("Salva"));
    EXPECT_EQ(sheet.firstNameField()->text(), QStringLiteral("Anna"));
    // open() returns at once, where exec() would wait for the sheet to close and the clicks below
    // would never run.
    sheet.open();
    QTest::mouseClick(sheet.kindButton(Kind::household), Qt::LeftButton);
    sheet.confirmButton()->click();

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_NE(&model(), before);
    ASSERT_TRUE(model().profile());
    EXPECT_EQ(model().profile()->kind, Kind::household);
    // The first name Anna is dropped on saving as a household, and the name shown is built from
    // the surname alone.
    EXPECT_EQ(model().profile()->firstName, "");
    EXPECT_EQ(switcherLabel(), QStringLiteral("Famiglia Rossi"));
    EXPECT_EQ(listOnDisk().profiles.front().displayName(), "Famiglia Rossi");
}

TEST_F(ProfileEditorSheetTest, AListFileThatCannotBeWrittenShowsItsReasonAndChangesNothing)
{
    ManagedProfile anna = person("Anna", "Rossi");
    startWith({anna});
    // Blocked only after startWith has put Anna in place, so the failure hits the save of the new
    // profile and not the setup.
    blockListFile();
    ProfileEditorSheet* sheet = addSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->firstNameField(), QStringLiteral("Luca"));
    QTest::keyClicks(sheet->lastNameField(), QStringLiteral("Verdi"));
    sheet->confirmButton()->click();

    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->errorText().isEmpty());
    // Only the file name is looked for, which leaves the rest of the message free to change.
    EXPECT_TRUE(sheet->errorText().contains(QStringLiteral("profili.json"))) << sheet->errorText().toStdString();
    // Luca Verdi must not stay in memory after the failed write, or the list would no longer match
    // the file. No book may be opened for him either.
    EXPECT_EQ(profiles->list().profiles.size(), 1u);
    EXPECT_FALSE(model().profile());
}

} // namespace
