#pragma once
// The generated book of the default shape at the size of the run (--movements), which most programs
// start from.

#include "bench/main/bench_size.h"
#include "bench/support/book_generator.h"

namespace orvanta::bench {

inline LedgerData generatedBookData()
{
    BookShape shape;
    shape.movements = movements();
    return generateBook(shape);
}

// Built once per program.
inline const Ledger& generatedBook()
{
    static const Ledger ledger(generatedBookData());
    return ledger;
}

} // namespace orvanta::bench
