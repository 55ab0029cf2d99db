#include "core/bulk_memory.h"
#include "core/persistent_list.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace orvanta;

namespace {

struct WholeText {
    std::string operator()(const std::string& s) const { return s; }
};
// Blocks of 256 texts: large enough to be carved.
using TextList = PersistentList<std::string, 256, WholeText>;

std::string text(int i)
{
    return "movimento numero " + std::to_string(i) + " con una nota abbastanza lunga";
}

} // namespace

// A list built while a scope is open lives in carved regions; copies, changes and releases on other
// threads behave as on the heap, and the regions go back once the last block is gone.
TEST(BulkMemory, ListBuiltInAScopeBehavesAsOnTheHeapAndGivesItsRegionsBack)
{
    const std::size_t before = bulkmemory::carvedBytes();
    std::vector<std::string> model;
    TextList list;
    {
        const bulkmemory::Scope outer;
        {
            const bulkmemory::Scope inner; // nested: the carving goes on after it closes
        }
        for (int i = 0; i < 20'000; ++i) {
            list.push_back(text(i));
            model.push_back(text(i));
        }
    }
    EXPECT_GT(bulkmemory::carvedBytes(), before + 20'000 * sizeof(std::string));

    TextList copy = list;
    copy.modify(7, [](std::string& s) { s += " cambiato"; });
    copy.erase(15'000);
    std::thread([dropped = std::move(list)]() mutable { dropped = TextList(); }).join();
    EXPECT_EQ(copy[7], text(7) + " cambiato");
    model[7] += " cambiato";
    model.erase(model.begin() + 15'000);
    EXPECT_EQ(copy.toVector(), model);
    EXPECT_EQ(copy.findKey(text(19'999)), 19'998u);

    copy = TextList();
    EXPECT_EQ(bulkmemory::carvedBytes(), before);
}

TEST(BulkMemory, SmallLargeAndUnscopedBlocksAreUsableAndReleased)
{
    const std::size_t before = bulkmemory::carvedBytes();
    struct Case {
        std::size_t bytes;
        bool inScope;
    };
    const Case cases[] = {
        {1, true}, // small: from the heap even in a scope
        {4096, true},
        {100 << 20, true}, // larger than a region
        {100 << 20, false},
    };
    for (const Case& c : cases) {
        std::optional<bulkmemory::Scope> scope;
        if (c.inScope)
            scope.emplace();
        void* block = bulkmemory::allocate(c.bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << c.bytes;
        std::memset(block, 0x5A, 1);
        std::memset(static_cast<char*>(block) + c.bytes - 1, 0xA5, 1);
        scope.reset(); // a block outlives its scope
        bulkmemory::deallocate(block);
        EXPECT_EQ(bulkmemory::carvedBytes(), before) << c.bytes;
    }
}
