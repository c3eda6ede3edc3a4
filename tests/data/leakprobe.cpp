// A program of the sanitizer build that leaks on purpose, for the test of the build's leak
// suppressions (sanitizer_test.cpp). Each argument is one leak:
//   "library": a message that libdbus-1 makes (dbus_message_new, the library loaded at run time)
//              and that nobody frees, as Qt's D-Bus connection leaves its buffer on an X
//              display;
//   "own":     memory of the program's own, never freed.
// It ends with 0 unless LeakSanitizer ends it for a leak it reports; 77 when libdbus-1 is not
// there.
#include <dlfcn.h>

#include <cstring>
#include <string_view>

namespace {

// The pointer goes with the function's frame, so that nothing reaches the block at the end.
[[gnu::noinline]] bool LeakFromTheLibrary() {
    void* library = ::dlopen("libdbus-1.so.3", RTLD_NOW);
    if (!library) return false;
    // A method call (type 1); its memory is allocated inside the library, not by a wrapper that
    // hands malloc's block on.
    using NewMessage = void* (*)(int);
    const auto newMessage = reinterpret_cast<NewMessage>(::dlsym(library, "dbus_message_new"));
    return newMessage && newMessage(1) != nullptr;
}

[[gnu::noinline]] void LeakOfOurOwn() {
    std::memset(new char[1032], 1, 1032);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view what = argv[i];
        if (what == "library" && !LeakFromTheLibrary()) return 77;
        if (what == "own") LeakOfOurOwn();
    }
    return 0;
}
