// The ledger file reader on arbitrary bytes: it must only ever throw its own errors, and what it
// reads must write back to a text that reads back to the same text.
#include "core/ledger_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orvanta;
    LedgerData book;
    try {
        book = ledgerfile::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const LedgerFormatError&) {
        return 0;
    } catch (const JsonDecodingError&) {
        return 0;
    }
    const std::string text = ledgerfile::encode(book);
    if (ledgerfile::encode(ledgerfile::decode(text)) != text)
        std::abort();
    return 0;
}
