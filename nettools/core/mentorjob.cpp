#include "nettools/core/mentorjob.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "nettools/core/jobsteps.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/core/outputfiles.h"
#include "nettools/core/outputguard.h"
#include "nettools/core/worksplit.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace fs = platform::fs;

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

}  // namespace

void SortNetLines(std::vector<std::string>& lines) {
    // std::string compares its bytes as unsigned char, so this is the byte order of the lines.
    std::stable_sort(lines.begin(), lines.end());
}

std::vector<std::string> WriteMentorNet(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string current;
    std::string currentName;
    bool started = false;
    int items = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        if (f.empty()) continue;
        const std::string& name = f[0];
        if (!started || name != currentName) {
            if (started) out.push_back(current);
            current = "NET '" + name + "'";
            currentName = name;
            started = true;
            items = 0;
        }
        current += " " + (f.size() > 1 ? f[1] : std::string()) + "-" +
                   (f.size() > 2 ? f[2] : std::string());
        if (++items == 5) {
            out.push_back(current);
            current = "NET '" + name + "'";
            items = 0;
        }
    }
    if (started) out.push_back(current);
    return out;
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return path + ext;
    return path.substr(0, dot) + ext;
}

namespace {

// The output O from the text of combo 1006: a name without a folder goes into "OUT" (at the
// start of the program that runs at once always as its fixed "OUT/abc.net", `name` then Fixed),
// and a drawing's name becomes its netlist's (outputguard.h). A name typed in the field (the job
// of Execute) is then taken as the save dialogs take it (platform::fs::WithDefaultExtension): a
// name without an extension is the file there that bears ".net" in any letter case, else gets
// ".net", and one with ".net" in other letters is the file there spelled so where exactly it is
// not there; another extension is kept. At the start of the program that runs at once a name it
// was given (from "cmpname.txt" or its command line) keeps the form it was given in, but one with
// ".net" in other letters is the file there spelled so, as for the Telesis program that runs at
// once; a name without an extension stays without. None when the text is empty.
std::optional<std::string> OutputPath(const CNetToolDlgState& state, bool atStart,
                                      EOutputName& name) {
    std::string output = state.output.text;
    name = EOutputName::Given;
    if (output.empty()) return std::nullopt;
    if (output.find_first_of("/\\") == std::string::npos) {
        if (atStart) name = EOutputName::Fixed;
        output = fs::InProgramFolder(atStart ? kAtOnceNetlist : kOutputFolder + output);
    }
    output = fs::Slashes(COutputGuard::OutputNameFor(output, ".net"));
    if (atStart && (name == EOutputName::Fixed || !fs::HasExtension(output, ".net"))) return output;
    return fs::WithDefaultExtension(output, ".net");
}

// "buhind.tmp": O followed by "-mentor", for the viewer. False with errno saying why.
bool WriteHandOver(const std::string& output) {
    const auto handOver = fs::ToFilePath(output);
    if (!handOver) errno = EILSEQ;
    return handOver &&
           fs::WriteFile(fs::InProgramFolder(kResultHandOver), *handOver + "-mentor\r\n");
}

// The job's files, from O.
struct CJobFiles {
    std::string input, output, work, parts, report;
};

// After a build without data errors: the netlist in O, the hand-over and the viewer. The nets
// section is sorted and converted in memory and O is written once, whole, together with the
// parts file (which goes in place after O and is removed again): O holds the earlier netlist or
// the complete new one, never the unsorted or unconverted lines of the steps between.
EJobEnd CompleteNetlist(const CJobFiles& files, CWaitCursor& wait, CNetToolHost& host) {
    const std::optional<CWorkSections> sections = ReadWorkFileOrSay(files.work, host);
    bool written = false;
    if (sections) {
        std::vector<std::string> nets = sections->nets;
        SortNetLines(nets);
        written = PutInPlaceTogether({{files.output, JoinCrLfLines(WriteMentorNet(nets))},
                                      {files.parts, JoinCrLfLines(sections->parts), files.output}},
                                     host);
    }
    fs::RemoveFile(files.work);
    fs::RemoveFile(files.parts);
    if (!written) {
        wait.End();
        return EJobEnd::BuilderFailed;
    }
    const bool handedOver = WriteHandOver(files.output);
    const int error = errno;
    wait.End();
    if (!handedOver) {
        host.Message(msg::WriteFailed(fs::InProgramFolder(kResultHandOver), error),
                     Icon::Exclamation, Buttons::Ok);
        return EJobEnd::BuilderFailed;
    }
    host.Message(msg::kNetCompleted, Icon::Information, Buttons::Ok);
    StartProgramOrSay(host, kNetlistProgram);
    host.Pause(1000);
    return EJobEnd::Completed;
}

}  // namespace

EJobEnd RunMentorJob(CNetToolDlgState& state, bool atStart, const CNetBuildSettings& settings,
                     CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    CJobFiles files;
    files.input = fs::InProgramFolder(kHandOverDrawing);
    EOutputName outputName = EOutputName::Given;
    const std::optional<std::string> output = OutputPath(state, atStart, outputName);
    if (!output) return EJobEnd::Stopped;
    files.output = *output;
    files.work = ReplaceExtension(files.output, ".f");
    files.parts = files.output + "part";
    files.report = fs::InProgramFolder(kListReport);
    if (const auto end = EndUnlessAdmitted({files.output, files.work, files.parts},
                                           NetJobOwnFiles(), host, outputName))
        return *end;
    if (const auto end = PrepareOutputFile(files.output, host)) return *end;
    if (!SaveOptionsOrSay(state, host)) return EJobEnd::BuilderFailed;

    state.input.RemoveAll(files.input);
    state.output.RemoveAll(files.output);
    CWaitCursor wait(host);

    fs::MakeFolders(fs::InProgramFolder(kWorkFolder));
    int ok = 1;
    // The work file becomes the netlist: a failure of it names the netlist.
    const bool built = BuildNetList(files.input, files.work, settings, state.usePwrSym,
                                    state.csvMode, files.report, ok, host, files.output);

    state.input.PushFront(files.input);
    state.input.text = files.input;
    state.output.PushFront(files.output);

    if (const auto end = EndWithoutNetlist(built, ok, {files.output}, files.work, wait, host)) {
        return *end;
    }
    return CompleteNetlist(files, wait, host);
}

}  // namespace nettools
