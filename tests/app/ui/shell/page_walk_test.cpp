// Every page walked with Tab and Shift+Tab over a book with several rows of every kind, in Italian and
// English, in a large window and on a small screen: Tab meets the page's controls in reading order (no
// stop stands above the one before it, unless it stands to its right in the same row), and no two stops
// of a page share the name a screen reader reads for them.

#include "tests/app/ui/shell/page_walk_support.h"
#include "tests/support/language_scope.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// What the walk finds and lets pass, each with why. Every one must still be found, so that the list
// empties as the pages are mended. Keyed by language, page, property and the two stops' names.
struct Known {
    const char* language;
    const char* page;
    const char* property;
    const char* first;
    const char* second;
    const char* why;
};
const Known known[] = {
    // Two columns side by side: the people and the field that adds one, then the person's detail.
    {"it", "Condivise", "reading order", "Nome", "Mi ha restituito", "the list column is read before the detail"},
    {"en", "Shared", "reading order", "Name", "They Paid Me Back", "the list column is read before the detail"},
};

class ReadingWalkTest : public test::PageWalkTest {
public:
    struct Finding {
        std::string page;
        std::string property;
        std::string first;
        std::string second;
        std::string detail;
        bool operator<(const Finding& other) const
        {
            return std::tie(page, property, first, second) < std::tie(other.page, other.property, other.first, other.second);
        }
    };

    // b stands above a, unless both share a row (their heights overlap) and b is to a's right.
    static bool outOfReadingOrder(const QRect& a, const QRect& b)
    {
        if (b.top() >= a.top())
            return false;
        const bool sameRow = b.top() <= a.bottom() && a.top() <= b.bottom();
        return !(sameRow && b.left() >= a.center().x());
    }

    static std::string where(const QRect& place)
    {
        return "at " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + std::to_string(place.width())
            + "x" + std::to_string(place.height());
    }

    // The faults of one walk, in the order Tab met the stops.
    void check(const std::string& page, const std::vector<QWidget*>& stops, std::set<Finding>& found) const
    {
        for (QWidget* stop : stops)
            EXPECT_TRUE(stop->isVisible()) << page << ": " << describe(stop) << " stops Tab unseen";
        const std::vector<QRect> places = placesOnPage(stops);
        for (std::size_t i = 1; i < stops.size(); ++i)
            if (outOfReadingOrder(places[i - 1], places[i]))
                found.insert({page, "reading order", spokenName(stops[i - 1]).toStdString(), spokenName(stops[i]).toStdString(),
                    describe(stops[i - 1]) + " " + where(places[i - 1]) + " then " + describe(stops[i]) + " "
                        + where(places[i])});
        std::map<QString, QWidget*> named;
        for (QWidget* stop : stops) {
            const QString name = spokenName(stop).trimmed();
            if (name.isEmpty()) {
                found.insert({page, "no name", describe(stop), "", describe(stop)});
                continue;
            }
            const auto [at, added] = named.emplace(name, stop);
            if (!added && at->second != stop)
                found.insert({page, "same name", name.toStdString(), name.toStdString(),
                    describe(at->second) + " and " + describe(stop)});
        }
    }
};

TEST_F(ReadingWalkTest, EveryPageIsWalkedInReadingOrderAndNamesEachStopApart)
{
    std::set<std::tuple<std::string, std::string, std::string, std::string, std::string>> expected;
    for (const Known& k : known)
        expected.emplace(k.language, k.page, k.property, k.first, k.second);
    std::set<std::tuple<std::string, std::string, std::string, std::string, std::string>> seen;
    for (const char* language : {"it", "en"}) {
        const test::LanguageScope scope(language);
        startRich();
        for (const QSize size : {largeScreen, smallScreen}) {
            window().resize(size);
            settle();
            std::set<Finding> found;
            for (const SidebarItem& item : pages()) {
                const std::string name = title(item, model());
                SCOPED_TRACE(::testing::Message() << language << " " << size.width() << "x" << size.height() << " " << name);
                open(item);
                const std::vector<QWidget*> forwards = pageStops(false);
                ASSERT_FALSE(forwards.empty());
                check(name, forwards, found);
                // Shift+Tab meets the same stops the other way round.
                std::vector<QWidget*> backwards = pageStops(true);
                std::reverse(backwards.begin(), backwards.end());
                EXPECT_EQ(backwards, forwards) << "Shift+Tab goes another way than Tab";
            }
            for (const Finding& f : found) {
                const auto key = std::tuple(std::string(language), f.page, f.property, f.first, f.second);
                seen.insert(key);
                EXPECT_TRUE(expected.contains(key)) << language << " " << size.width() << "x" << size.height() << " «"
                                                    << f.page << "» " << f.property << ": " << f.detail;
            }
        }
    }
    for (const auto& key : expected)
        EXPECT_TRUE(seen.contains(key)) << "no longer found, to be taken off the list: " << std::get<0>(key) << " "
                                        << std::get<1>(key) << " " << std::get<2>(key) << ": " << std::get<3>(key);
}

} // namespace
