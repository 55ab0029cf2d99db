/*
 * Gives a sidebar item its title, symbol and tint, and its hash. Both start from the page's
 * numeric value, which indexes a constant table for the look and seeds the hash.
 */
#include "app/model/sidebar_item.h"

#include "app/model/app_texts.h"
#include "core/hash_combine.h"

#include <array>

namespace orvanta {

namespace {

struct PageLook {
    const char* title;
    const char* symbol;
    SidebarTint tint;
};

// Rows must follow the numeric order of Page: value 0 takes "Movimenti", value 9 "Ricerca
// salvata". One row too many does not compile, but a missing one compiles and leaves null texts at
// the end.
constexpr std::array<PageLook, SidebarItem::pageCount> pageLooks {{
    {"Movimenti", "list.bullet", SidebarTint::blue},
    {"Grafici", "chart.pie.fill", SidebarTint::purple},
    {"Budget", "gauge.with.dots.needle.67percent", SidebarTint::orange},
    {"Categorie", "tag.fill", SidebarTint::yellow},
    {"Conti", "building.columns.fill", SidebarTint::green},
    {"Ricorrenti", "arrow.triangle.2.circlepath", SidebarTint::teal},
    {"Regole", "wand.and.stars", SidebarTint::indigo},
    {"Lavoro", "briefcase.fill", SidebarTint::brown},
    {"Cerca", "magnifyingglass", SidebarTint::gray},
    {"Ricerca salvata", "line.3.horizontal.decrease", SidebarTint::gray},
    {"Obiettivi", "target", SidebarTint::pink},
    {"Patrimonio", "chart.line.uptrend.xyaxis", SidebarTint::mint},
    {"Abbonamenti", "calendar.badge.clock", SidebarTint::cyan},
    {"Avvisi", "bell.badge.fill", SidebarTint::red},
    {"Condivise", "person.2.fill", SidebarTint::blue},
    {"Simulazioni", "slider.horizontal.3", SidebarTint::indigo},
}};

} // namespace

std::size_t SidebarItem::hash() const
{
    std::size_t h = std::hash<std::size_t> {}(static_cast<std::size_t>(page_));
    // The id counts only here; items of another page hash alike whatever id they hold.
    if (page_ == Page::savedSearch)
        hashCombine(h, std::hash<Uuid> {}(savedSearchID_));
    return h;
}

SidebarItem::TitleAndSymbol SidebarItem::titleAndSymbol() const
{
    const PageLook& look = pageLooks[static_cast<std::size_t>(page_)];
    // The title goes through appText() at each call, not when the table is built.
    return {appText(look.title), QString::fromLatin1(look.symbol), look.tint};
}

} // namespace orvanta
