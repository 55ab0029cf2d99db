// Whole-process driver for comparisons with other ledger tools: loads a ledger file and prints every
// month's income, expenses and expenses per category; or writes a generated book of N movements.
//
//   book_report FILE [--zone NAME]
//   book_report --generate N FILE
//
// Months are calendar months in the process's zone (TZ) unless --zone names another.
#include "bench/support/book_generator.h"
#include "bench/support/month_report.h"
#include "core/file_io.h"
#include "core/ledger_file.h"
#include "core/ledger_store.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace orvanta;

int usage()
{
    std::cerr << "usage: book_report FILE [--zone NAME]\n"
                 "       book_report --generate N FILE\n";
    return 2;
}

int generate(std::string_view count, const std::string& file)
{
    std::size_t movements = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), movements);
    if (error != std::errc() || end != count.data() + count.size()) {
        return usage();
    }
    BookShape shape;
    shape.movements = movements;
    LedgerStore(file, fileio::Durability::unsynced).save(generateBook(shape));
    return 0;
}

int report(const std::string& file, std::optional<std::string_view> zone)
{
    // Finding the zone reads the system's whole list of zones: it runs while the book loads.
    auto zoneFound = std::async(std::launch::async,
        [zone]() -> std::optional<Calendar> { return zone ? Calendar::named(*zone) : Calendar::current(); });
    const Ledger ledger(ledgerfile::load(file));
    const std::optional<Calendar> calendar = zoneFound.get();
    if (!calendar) {
        std::cerr << "book_report: unknown time zone " << *zone << '\n';
        return 2;
    }
    std::ios::sync_with_stdio(false);
    writeMonthReports(std::cout, monthReports(ledger, *calendar), *calendar);
    std::cout.flush();
    // The book's memory goes back with the process: freeing its movements one by one would only
    // cost time after the report is out.
    std::_Exit(std::cout ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "--generate") {
            return generate(args[1], std::string(args[2]));
        }
        if (args.size() == 1 && !args[0].starts_with("--")) {
            return report(std::string(args[0]), std::nullopt);
        }
        if (args.size() == 3 && args[1] == "--zone") {
            return report(std::string(args[0]), args[2]);
        }
        return usage();
    } catch (const std::exception& error) {
        std::cerr << "book_report: " << error.what() << '\n';
        return 1;
    }
}
