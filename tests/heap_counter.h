// Counts the heap allocations of the test process, to show that a path allocates nothing.
#pragma once

long HeapAllocations();
