// The counting operator new and delete of the benchmarks that count. Alone in
// its file, so that the compiler cannot pair the malloc and free beneath them
// with the new and delete expressions of the measured code.
#include "tests/support/AllocationCounter.h"

VORNAK_DEFINE_ALLOCATION_COUNTING()
