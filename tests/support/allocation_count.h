// How many times the program has allocated on this thread so far: the test binary that links
// allocation_count.cpp counts every operator new.
#pragma once

namespace ondes::testing {
long allocations();
}
