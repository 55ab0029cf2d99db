// The charts page's card titles in either language: on one line wherever the card has room for them
// (a wide page and the narrowest one), with the chart-style choice whole at the header's end.

#include "app/ui/widgets/block_header.h"
#include "app/ui/charts/chart_card.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "tests/app/ui/charts/charts_test_support.h"

#include <QLabel>
#include <QLayout>

using namespace orvanta;

namespace {

using ChartCardTitleTest = test::ChartsTest;

TEST_F(ChartCardTitleTest, TitlesStayOnOneLineWhereTheCardHasRoom)
{
    auto model = modelWith(bookWithCategories(4));
    const std::string language = textLanguage();
    const std::string locale = format::currentLocale();
    for (const auto& [code, localeName] : {std::pair {"it", "it_IT"}, std::pair {"en", "en_US"}}) {
        setTextLanguage(code);
        format::setLocale(localeName);
        // 560: the narrow shots' page; 1000: a roomy one.
        for (const int width : {560, 1000}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(width));
            auto page = makePage(*model, width);
            for (ui::ChartCard* card : {page->categoryCard(), page->trendCard()}) {
                const auto* title = card->header()->findChild<QLabel*>(QStringLiteral("blockTitle"));
                ASSERT_TRUE(title);
                SCOPED_TRACE(title->text().toStdString());
                EXPECT_LT(title->height(), 2 * title->fontMetrics().lineSpacing());
                EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
            }
            // The style choice beside the category card's title keeps its whole width, inside the card.
            QWidget* choice = page->categoryCard()->header()->layout()->itemAt(
                page->categoryCard()->header()->layout()->count() - 1)->widget();
            ASSERT_TRUE(choice);
            EXPECT_GE(choice->width(), choice->sizeHint().width());
            EXPECT_LE(choice->mapTo(page->categoryCard(), QPoint(choice->width(), 0)).x(),
                page->categoryCard()->width());
        }
    }
    setTextLanguage(language);
    format::setLocale(locale);
}

} // namespace
