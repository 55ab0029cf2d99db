// Keeps the library non-empty until the generator lands.
namespace orvanta::bench_support { void anchor() {} }
