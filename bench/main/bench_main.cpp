// The main of every benchmark program: Google Benchmark's own flags, plus --movements=N for the
// programs that run on a generated book. bench_size.h is not included here: its marker would then
// mark every program as sized.
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::bench {

std::size_t movements();
namespace detail {
bool markSized();
}

namespace {

std::size_t chosenMovements = 100'000;
bool programIsSized = false;

} // namespace

std::size_t movements()
{
    return chosenMovements;
}

bool detail::markSized()
{
    programIsSized = true;
    return true;
}

} // namespace orvanta::bench

int main(int argc, char** argv)
{
    using namespace orvanta::bench;
    constexpr std::string_view flag = "--movements=";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i == 0 || !arg.starts_with(flag)) {
            rest.push_back(argv[i]);
            continue;
        }
        const std::string_view number = arg.substr(flag.size());
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || end != number.data() + number.size() || value == 0) {
            std::fprintf(stderr, "%s: --movements wants a positive whole number, not \"%.*s\"\n", argv[0],
                static_cast<int>(number.size()), number.data());
            return 2;
        }
        chosenMovements = value;
    }
    int count = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) {
        return 1;
    }
    if (programIsSized) {
        benchmark::AddCustomContext("movements", std::to_string(chosenMovements));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
