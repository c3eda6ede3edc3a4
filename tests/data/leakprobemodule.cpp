// A library that the leak probe loads at run time and unloads (leakprobe.cpp): it keeps a block in
// a variable of its own, as EGL's software driver keeps its table of the processor's caches.
#include <cstdlib>
#include <cstring>

namespace {

void* g_kept = nullptr;

}  // namespace

// Grows the kept block to 128 bytes; false where there is no memory for it.
extern "C" [[gnu::visibility("default")]] bool TebrixProbeKeep() {
    void* grown = std::realloc(g_kept, 128);
    if (!grown) return false;
    std::memset(grown, 1, 128);
    g_kept = grown;
    return true;
}
