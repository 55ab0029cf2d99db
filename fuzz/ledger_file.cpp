// The ledger file reader on arbitrary bytes: it only ever throws its own errors, its fast paths
// (the sliced one with slices small enough to cut at every movement) agree with the complete
// decoder, and what it reads writes back to a text that reads back the same.
#include "core/ledger_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The book's text, or the error's kind and message.
std::string outcome(orvanta::LedgerData (*decode)(std::string_view), std::string_view bytes)
{
    try {
        return "book\n" + orvanta::ledgerfile::encode(decode(bytes));
    } catch (const orvanta::LedgerFormatError& error) {
        return std::string("newer\n") + error.what();
    } catch (const orvanta::JsonDecodingError& error) {
        return std::string("decoding\n") + error.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orvanta;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string fast = outcome(&ledgerfile::decode, bytes);
    if (fast != outcome(&ledgerfile::decodeWithDom, bytes))
        std::abort();
    for (const std::size_t slice : {std::size_t {0}, std::size_t {200}}) {
        if (const auto sliced = ledgerfile::decodeInSlices(bytes, slice);
            sliced && fast != "book\n" + ledgerfile::encode(*sliced))
            std::abort();
    }
    if (fast.starts_with("book\n")) {
        const std::string text = fast.substr(5);
        if (ledgerfile::encode(ledgerfile::decode(text)) != text)
            std::abort();
    }
    return 0;
}
