/*
 * Checks the identity of sidebar items and how they are shown. Items are compared and hashed by
 * page, with the ID telling saved searches apart, which lets them serve as keys of an unordered
 * set. Title, symbol and tint are looked up per item, and the title follows the language in force.
 */
#include "app/model/sidebar_item.h"
#include "core/core_texts.h"
#include "tests/support/language_scope.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace orvanta;

namespace {

using Page = SidebarItem::Page;

TEST(SidebarItem, EqualityAndHashingFollowThePageAndTheSavedSearchID)
{
    const Uuid one = Uuid::random();
    const Uuid other = Uuid::random();
    EXPECT_EQ(SidebarItem::savedSearch(one), SidebarItem::savedSearch(one));
    // Equal items must hash alike, or an unordered set could keep the same item twice.
    EXPECT_EQ(SidebarItem::savedSearch(one).hash(), SidebarItem::savedSearch(one).hash());
    EXPECT_NE(SidebarItem::savedSearch(one), SidebarItem::savedSearch(other));
    EXPECT_NE(SidebarItem::savedSearch(one), SidebarItem(Page::search));

    // Every page differs from every other, and a set tells them all apart.
    std::unordered_set<SidebarItem> all;
    // The casts rely on pages numbered from 0 to pageCount - 1 without gaps.
    for (int a = 0; a < SidebarItem::pageCount; ++a) {
        for (int b = 0; b < SidebarItem::pageCount; ++b)
            EXPECT_EQ(SidebarItem(Page(a)) == SidebarItem(Page(b)), a == b) << a << " " << b;
        all.insert(SidebarItem(Page(a)));
    }
    all.insert(SidebarItem::savedSearch(one));
    all.insert(SidebarItem::savedSearch(other));
    // One entry for each page plus the two saved searches; a smaller size would mean that two
    // different items compared equal.
    EXPECT_EQ(all.size(), std::size_t(SidebarItem::pageCount) + 2);
}

TEST(SidebarItem, TitlesSymbolsAndTints)
{
    struct Case {
        // The table gives some rows as a bare page, which relies on the implicit conversion from
        // Page.
        SidebarItem item;
        const char* title;
        const char* symbol;
        SidebarTint tint;
    };
    const Case cases[] {
        {Page::transactions, "Movimenti", "list.bullet", SidebarTint::blue},
        {Page::budgets, "Budget", "gauge.with.dots.needle.67percent", SidebarTint::orange},
        {Page::work, "Lavoro", "briefcase.fill", SidebarTint::brown},
        {SidebarItem::savedSearch(Uuid::random()), "Ricerca salvata", "line.3.horizontal.decrease", SidebarTint::gray},
        {Page::shared, "Condivise", "person.2.fill", SidebarTint::blue},
        {Page::scenarios, "Simulazioni", "slider.horizontal.3", SidebarTint::indigo},
    };
    for (const Case& c : cases) {
        const auto look = c.item.titleAndSymbol();
        EXPECT_EQ(look.title.toStdString(), c.title);
        EXPECT_EQ(look.symbol.toStdString(), c.symbol);
        EXPECT_EQ(look.tint, c.tint) << c.title;
    }
    // Declared after the loop because the titles in the table are Italian; from here on the lookup
    // answers in English.
    const test::LanguageScope english("en");
    EXPECT_EQ(SidebarItem(Page::wealth).titleAndSymbol().title.toStdString(), "Net Worth");
}

} // namespace
