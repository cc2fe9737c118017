// This program counts its heap allocations (tests/support/AllocationCounter.h).

#include "tests/support/AllocationCounter.h"

VORNAK_DEFINE_ALLOCATION_COUNTING()
