// A program of the sanitizer build that leaks on purpose, for the test of the build's leak
// suppressions (sanitizer_test.cpp). Each argument is one leak:
//   "dbus":    a message that libdbus-1 makes (dbus_message_new, the library loaded at run time)
//              and that nobody frees, as Qt's D-Bus connection leaves its buffer on an X
//              display;
//   "wayland": an object proxy that libwayland-client makes (wl_proxy_create, the library loaded
//              at run time) and that nobody destroys before its display connection ends, as Qt's
//              Wayland platform leaves the proxies of the compositor's globals; the connection
//              is one end of a socket pair, so no compositor is needed;
//   "unloaded": a block that a library loaded at run time keeps in a variable of its own
//              (leakprobemodule.cpp), the library then unloaded (dlclose), as EGL's software
//              driver is when Qt's Wayland platform ends;
//   "window":  a window of Qt's shown on the platform that the environment names until it is
//              exposed (or 5 s have passed), then closed with the application: on a Wayland
//              desktop, Qt's Wayland platform with all it leaves and loads;
//   "own":     memory of the program's own, never freed.
// It ends with 0 unless LeakSanitizer ends it for a leak it reports; 77 when a library is not
// there.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <string_view>

namespace {

// The pointer goes with the function's frame, so that nothing reaches the block at the end.
[[gnu::noinline]] bool LeakFromDBus() {
    void* library = ::dlopen("libdbus-1.so.3", RTLD_NOW);
    if (!library) return false;
    // A method call (type 1); its memory is allocated inside the library, not by a wrapper that
    // hands malloc's block on.
    using NewMessage = void* (*)(int);
    const auto newMessage = reinterpret_cast<NewMessage>(::dlsym(library, "dbus_message_new"));
    return newMessage && newMessage(1) != nullptr;
}

[[gnu::noinline]] bool LeakFromWayland() {
    void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW);
    if (!library) return false;
    using Connect = void* (*)(int);
    using CreateProxy = void* (*)(void*, const void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "wl_display_connect_to_fd"));
    const auto createProxy = reinterpret_cast<CreateProxy>(::dlsym(library, "wl_proxy_create"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "wl_display_disconnect"));
    const void* registry = ::dlsym(library, "wl_registry_interface");
    int ends[2];
    if (!connect || !createProxy || !disconnect || !registry ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    // The display takes its end of the pair and closes it when it disconnects.
    void* display = connect(ends[0]);
    if (!display) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    const bool made = createProxy(display, registry) != nullptr;
    disconnect(display);
    ::close(ends[1]);
    return made;
}

[[gnu::noinline]] bool KeepInAnUnloadedLibrary() {
    void* library = ::dlopen(TEBRIX_LEAK_PROBE_MODULE, RTLD_NOW);
    if (!library) return false;
    using Keep = bool (*)();
    const auto keep = reinterpret_cast<Keep>(::dlsym(library, "TebrixProbeKeep"));
    const bool kept = keep && keep();
    return ::dlclose(library) == 0 && kept;
}

void ShowAWindow(char* name) {
    int argc = 1;
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.resize(64, 64);
    window.show();
    for (QDeadlineTimer bound(5000); !window.windowHandle()->isExposed() && !bound.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

[[gnu::noinline]] void LeakOfOurOwn() {
    std::memset(new char[1032], 1, 1032);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view what = argv[i];
        if (what == "dbus" && !LeakFromDBus()) return 77;
        if (what == "wayland" && !LeakFromWayland()) return 77;
        if (what == "unloaded" && !KeepInAnUnloadedLibrary()) return 77;
        if (what == "window") ShowAWindow(argv[0]);
        if (what == "own") LeakOfOurOwn();
    }
    return 0;
}
