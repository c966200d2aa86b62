// The start and the end of a parallel region as ThreadSanitizer sees them.
//
// The compiler's OpenMP runtime (libgomp) is not instrumented: the order it
// sets between the thread that starts a region and the region's threads,
// and between those threads and the end of the region, is invisible to
// ThreadSanitizer, which then takes the writes made before a region and
// read inside it (the region's block of shared variables first of all) for
// races.  In a ThreadSanitizer build this file stands in front of the
// runtime's entries to a region, GOMP_parallel and (a region that holds
// only sections) GOMP_parallel_sections, and marks that order, as an
// instrumented runtime does: the starting thread marks its writes before
// the region starts, every thread of the region takes the mark before it
// runs the region's code and marks its own writes when it has run it, and
// the starting thread takes those marks once the region has ended.  Every
// other order between the threads inside a region stays the code's own
// (atomics, locks), which the race test checks.  Other builds compile
// nothing here.
#if defined(__SANITIZE_THREAD__)

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
}

namespace {

using Region = void (*)(void*);
using Entry = void (*)(Region, void*, unsigned, unsigned);
using SectionsEntry = void (*)(Region, void*, unsigned, unsigned, unsigned);

// What a thread of the region runs, with the marks.
struct Marked {
  Region fn;
  void* data;
  char start = 0;  // the marks are keyed on these addresses
  char end = 0;
};

void markedRegion(void* p) {
  Marked* const m = static_cast<Marked*>(p);
  __tsan_acquire(&m->start);
  m->fn(m->data);
  __tsan_release(&m->end);
}

// The runtime's own entry of that name.
template <class E>
E runtimeEntry(const char* name) {
  const E entry = reinterpret_cast<E>(::dlsym(RTLD_NEXT, name));
  if (entry == nullptr) {
    std::fprintf(stderr, "quorl: the OpenMP runtime's %s is not found\n", name);
    std::abort();
  }
  return entry;
}

}  // namespace

extern "C" void GOMP_parallel(Region fn, void* data, unsigned threads, unsigned flags) {
  static const Entry entry = runtimeEntry<Entry>("GOMP_parallel");
  Marked m{fn, data};
  __tsan_release(&m.start);
  entry(markedRegion, &m, threads, flags);
  __tsan_acquire(&m.end);
}

extern "C" void GOMP_parallel_sections(Region fn, void* data, unsigned threads, unsigned count, unsigned flags) {
  static const SectionsEntry entry = runtimeEntry<SectionsEntry>("GOMP_parallel_sections");
  Marked m{fn, data};
  __tsan_release(&m.start);
  entry(markedRegion, &m, threads, count, flags);
  __tsan_acquire(&m.end);
}

#endif
