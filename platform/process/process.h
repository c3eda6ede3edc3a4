// Starting other programs. Programs are always started with an argument vector, never through
// a shell; a start that fails (missing program, not executable) is reported at once.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::process {

struct StartOptions {
    std::string workingFolder;     // empty: the current folder
    bool stdinFromDevNull = true;  // the started program reads nothing from us
    // Its standard output and standard error go to /dev/null, not to ours: for an outside program
    // whose lines nobody reads (the archiver's banner and progress), so that a script running us
    // gets our own lines only.
    bool outputsToDevNull = false;
    // For RunAndWait: the started program never outlives the caller. The kernel sends it SIGKILL
    // when the thread that started it ends, however that ends, also by SIGKILL (the parent-death
    // signal, which its exec keeps; not started at all when the caller is already gone); and
    // while RunAndWait waits, a stop signal that the caller holds (heldstopsignals.h) ends it
    // with SIGKILL at once. It gets the stop signals unblocked. It stays in the caller's process
    // group, so that a terminal's Ctrl+C reaches it and a read of the terminal does not stop it.
    // Only the program itself is meant: one that starts others of its own and leaves them is not
    // followed.
    bool endsWithCaller = false;
};

// Starts `program` with `args` (not including the program itself) and does not wait. A program
// named without "/" ("7z", "xdg-open") is looked for in PATH. The child is detached (a session
// of its own, not our child): it outlives us and leaves no zombie. False when the program could
// not be started (missing, not executable, exec failed, working folder missing); we wait only
// for the exec itself, not for the program.
bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                   const StartOptions& options = {});

// What a wait gives when a stop signal came before the program ended, and the program was ended
// (platform/ui/programwait.h).
inline constexpr int kStoppedBySignal = -2;

// Runs `program` and waits for it. Returns its exit code, or -1 when it could not be started or
// did not end normally. With `endsWithCaller`, also -1 when a stop signal the caller holds came
// before the start (nothing is started) or while it ran (it was ended): StopSignalArrived()
// tells the caller so.
int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               const StartOptions& options = {});

// A program started to be waited for in a loop of the caller's own (a window's event loop, which
// must go on serving while the program works), in place of RunAndWait's blocking wait. It ends
// with the caller as `endsWithCaller` says (set whatever the options say), and with this object:
// one still running when the object goes is killed (SIGKILL) and reaped.
class CWaitedProgram {
public:
    // Starts it; null when it could not be started (as RunAndWait's -1).
    static std::unique_ptr<CWaitedProgram> Start(const std::string& program,
                                                 const std::vector<std::string>& args,
                                                 StartOptions options = {});
    ~CWaitedProgram();
    CWaitedProgram(const CWaitedProgram&) = delete;
    CWaitedProgram& operator=(const CWaitedProgram&) = delete;

    // A descriptor that becomes readable once the program has ended; -1 where the system gives
    // none (then the caller looks with Ended() now and then).
    int EndedDescriptor() const { return m_ended; }
    // nullopt while the program runs; once it has ended (it is reaped then), its exit code, or
    // -1 when it did not end normally.
    std::optional<int> Ended();
    // Sends the program a signal; nothing once it has been reaped.
    void Signal(int signal);

private:
    CWaitedProgram(pid_t pid, int ended) : m_pid(pid), m_ended(ended) {}
    pid_t m_pid;
    int m_ended;                // the program's process descriptor, or -1
    std::optional<int> m_exit;  // set once reaped
};

// Starts a program of the program folder by name ("netlist", "report").
bool StartInProgramFolder(const std::string& name, const std::vector<std::string>& args = {});

// True when a program of the program folder can be started: it is there, a regular file (after
// its links), and this user may run it. A job that must not change anything it cannot finish
// asks this before it writes what the program is to take on.
bool CanStartInProgramFolder(const std::string& name);

// Runs a program of the program folder and waits for it: its exit code, or -1 as RunAndWait.
// For a job run from a script, which must not end while what it started still works.
int RunInProgramFolder(const std::string& name, const std::vector<std::string>& args = {});

// Opens a document with the desktop's handler (xdg-open). False when it could not be started.
bool OpenDocument(const std::string& path);

// Pauses the calling thread.
void Pause(int milliseconds);

}  // namespace platform::process
