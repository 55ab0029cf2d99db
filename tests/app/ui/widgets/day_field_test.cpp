// Date fields write days as the rows beside them do, in the application's language whatever the process's
// locale, and typing a date over the one shown gives the date typed.

#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/day_field.h"
#include "core/formatting.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

struct Language {
    const char* formattingLocale;
    QString shown; // 15 December 2026
    QStringList typed; // 14 September 2026, as a user may write it
};

// The process as it is before (or without) the application setting a default locale: C.
class DayFieldTest : public testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        savedDefault = QLocale();
        savedFormatting = format::currentLocale();
        QLocale::setDefault(QLocale::c());
        format::setLocale(GetParam().formattingLocale);
    }
    void TearDown() override
    {
        QLocale::setDefault(savedDefault);
        format::setLocale(savedFormatting);
    }

    QLocale savedDefault;
    std::string savedFormatting;
    Calendar calendar = *Calendar::named("Europe/Rome");
};

TEST_P(DayFieldTest, ShowsTheDayAsTheRowsDoInTheApplicationsLanguage)
{
    DayField field(calendar);
    field.setDay(calendar.date(2026, 12, 15, 12));
    EXPECT_EQ(field.text(), GetParam().shown);
    EXPECT_EQ(field.text(), fmt::abbreviatedDate(calendar.date(2026, 12, 15, 12), calendar));
}

// The whole date selected (Ctrl+A) and a date typed over it, key by key, as the keyboard sends them to
// the field that has the focus.
void typeOver(DayField& field, const QString& text, Qt::Key last = Qt::Key_Tab)
{
    field.setFocus(Qt::TabFocusReason);
    QLineEdit* editor = field.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), last);
}

TEST_P(DayFieldTest, TypingADateOverTheOneShownGivesTheDateTyped)
{
    for (const QString& typed : GetParam().typed) {
        SCOPED_TRACE(typed.toStdString());
        QWidget window;
        auto* field = new DayField(calendar, &window);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        field->setDay(calendar.date(2026, 12, 15, 12));
        window.show();
        QApplication::setActiveWindow(&window);
        typeOver(*field, typed);
        const DateComponents day = calendar.components(field->day());
        EXPECT_EQ(day.year, 2026);
        EXPECT_EQ(day.month, 9);
        EXPECT_EQ(day.day, 14) << field->text().toStdString();
        // Shown again as the rows write days.
        EXPECT_EQ(field->text(), fmt::abbreviatedDate(calendar.date(2026, 9, 14, 12), calendar));
    }
}

// A text that is no day leaves the day shown, as Escape does with a half-typed one.
TEST_P(DayFieldTest, TypingSomethingThatIsNoDayKeepsTheDayShown)
{
    QWidget window;
    auto* field = new DayField(calendar, &window);
    field->setDay(calendar.date(2026, 12, 15, 12));
    window.show();
    QApplication::setActiveWindow(&window);
    typeOver(*field, QStringLiteral("domani"));
    EXPECT_EQ(field->text(), GetParam().shown);
    typeOver(*field, GetParam().typed.front().chopped(2), Qt::Key_Escape);
    EXPECT_EQ(field->text(), GetParam().shown);
    EXPECT_EQ(calendar.components(field->day()).month, 12);
}

INSTANTIATE_TEST_SUITE_P(Languages, DayFieldTest,
    testing::Values(Language {"it_IT", QStringLiteral("15 dic 2026"),
                        {QStringLiteral("14 set 2026"), QStringLiteral("14 settembre 2026"), QStringLiteral("14/9/2026")}},
        Language {"en_US", QStringLiteral("Dec 15, 2026"),
            {QStringLiteral("Sep 14, 2026"), QStringLiteral("September 14, 2026"), QStringLiteral("9/14/2026")}}),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.formattingLocale); });

} // namespace
