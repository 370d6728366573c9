// Every operator new of the test binary, counted; the others forward to these.
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long count = 0;
}

namespace ondes::testing {
long allocations() { return count; }
}

void* operator new(std::size_t n) {
    ++count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
