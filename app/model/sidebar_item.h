#pragma once
// The pages of the main window: fifteen fixed pages and one page per saved search. The selected page
// lives only in memory (LedgerViewModel::sidebarSelection); it is never stored.

#include "core/uuid.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace orvanta {

// The standard system colours a page's symbol is tinted with; the screens map them to their palette.
enum class SidebarTint { blue, purple, orange, yellow, green, teal, indigo, brown, gray, pink, mint, cyan, red };

class SidebarItem {
public:
    // In declaration order: the position is what hashing feeds.
    enum class Page : std::uint8_t {
        transactions,
        charts,
        budgets,
        categories,
        accounts,
        recurring,
        rules,
        work,
        search,
        savedSearch,
        goals,
        wealth,
        subscriptions,
        alerts,
        shared,
        scenarios,
    };
    static constexpr int pageCount = 16;

    // A fixed page (a `savedSearch` made so carries the nil UUID).
    constexpr SidebarItem(Page page = Page::transactions)
        : page_(page)
    { }
    // The page of the saved search with that id.
    static SidebarItem savedSearch(const Uuid& id)
    {
        SidebarItem item(Page::savedSearch);
        item.savedSearchID_ = id;
        return item;
    }

    Page page() const { return page_; }
    // The saved search's id; the nil UUID for every other page.
    const Uuid& savedSearchID() const { return savedSearchID_; }
    bool isSavedSearch() const { return page_ == Page::savedSearch; }

    // Same page and, for a saved search, the same id.
    bool operator==(const SidebarItem& other) const
    {
        return page_ == other.page_ && (page_ != Page::savedSearch || savedSearchID_ == other.savedSearchID_);
    }

    // The position, then for a saved search the id.
    std::size_t hash() const;

    struct TitleAndSymbol {
        QString title; // localised
        QString symbol; // the symbol name the icon table knows
        SidebarTint tint;
    };
    TitleAndSymbol titleAndSymbol() const;

private:
    Page page_;
    Uuid savedSearchID_;
};

} // namespace orvanta

template <> struct std::hash<orvanta::SidebarItem> {
    std::size_t operator()(const orvanta::SidebarItem& item) const noexcept { return item.hash(); }
};

inline std::size_t qHash(const orvanta::SidebarItem& item, std::size_t seed = 0) noexcept
{
    return item.hash() ^ seed;
}
