// Names that carry the process id of the job that made them, "<prefix>-<pid>-XXXXXX" (six
// letters or digits, as mkstemp and mkdtemp make them): a job's folder below the temporary folder
// (scratchfolder.h) and a finished file that a job holds back until it puts it in place
// (wholefile.h). A later job removes such a name once the job it names is certainly gone; what
// counts as gone is judged here, once for both.
//
// A process id names a process only while it runs, and only within one process id namespace of
// one running kernel:
//   - a number that is used again (the job gone, another process now under its number) keeps
//     what the job left until that process has ended too: a leftover stays longer, and nothing of
//     a live job is ever taken for a leftover;
//   - the number of a job in another namespace (a container, another machine sharing the folder)
//     means nothing here. A job's folder is also locked by its job while it lives, which every
//     namespace sees. A held file has no lock (holding none is its point: no descriptor per file),
//     so its name carries the system its number belongs to (ProcessIdSystem): only a job of that
//     same system judges it. What a job of another boot left is never judged (the same machine
//     after a restart cannot be told from another machine), and stays.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::fs {

// The process id in a name "<prefix>-<pid>-XXXXXX", or 0 when the name has another form.
pid_t JobOfName(std::string_view name, std::string_view prefix);
// "<prefix>-<this process's id>-<suffix>".
std::string JobName(std::string_view prefix, std::string_view suffix);
// True when the job of this process id has certainly ended: no process of that number runs in
// this process's namespace (this process itself is never gone; another user's process runs).
bool JobIsGone(pid_t pid);
// The system whose process ids this process's are: the running kernel's boot and this process's
// process id namespace, as 16 hexadecimal digits. Empty where /proc does not tell them.
const std::string& ProcessIdSystem();

}  // namespace platform::fs
