#include "nettools/core/mentorjob.h"

#include <algorithm>

#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace fs = platform::fs;

namespace {

constexpr std::string_view kCompleted = "処理が終了しました。\n\nﾈｯﾄﾘｽﾄ　を表示します。   ";
constexpr std::string_view kOverwrite = "ﾌｧｲﾙが既に存在します。上書きしますか？";
constexpr std::string_view kDataError = "データエラーです。ネットリストは出力されません。";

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

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void Start(CNetToolHost& host, const std::string& program) {
    if (!host.StartProgram(program)) {
        host.Message(msg::kShellFailed, EIcon::Exclamation, EButtons::Ok);
    }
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

EJobEnd RunMentorJob(CNetToolDlgState& state, bool atStart, const CNetBuildSettings& settings,
                     CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    const std::string input = fs::InProgramFolder("tmp.drw");
    std::string output = state.output.text;
    if (output.empty()) return EJobEnd::Stopped;
    if (output.find_first_of("/\\") == std::string::npos) {
        output = fs::InProgramFolder(atStart ? "OUT/abc.net" : "OUT/" + output);
    }
    output = fs::Slashes(output);

    bool createdOutput = false;
    switch (fs::CreateExclusive(output)) {
        case fs::CreateResult::Created:
            createdOutput = true;
            break;
        case fs::CreateResult::AlreadyThere:
            if (host.Message(kOverwrite, EIcon::Exclamation, EButtons::YesNo) == EAnswer::No) {
                return EJobEnd::Stopped;
            }
            break;
        case fs::CreateResult::Failed:
            host.Message(msg::Format(msg::kOpenFailed, output), EIcon::Exclamation, EButtons::Ok);
            return EJobEnd::Stopped;
    }
    const std::string work = ReplaceExtension(output, ".f");
    const std::string partsFile = output + "part";
    const std::string second = output + "2";

    state.input.RemoveAll(input);
    state.output.RemoveAll(output);
    host.WriteSettingInt("Option", "UsePWRSYM", state.usePwrSym ? 1 : 0);
    host.WriteSettingInt("Option", "CSVMODE", state.csvMode ? 1 : 0);
    host.BeginWaitCursor();

    fs::MakeFolders(fs::InProgramFolder("work"));
    const std::string report = fs::InProgramFolder("work/list.txt");
    int ok = 1;
    const bool built =
        BuildNetList(input, work, settings, state.usePwrSym, state.csvMode, report, ok, host);

    state.input.PushFront(input);
    state.input.text = input;
    state.output.PushFront(output);

    if (!built) {
        // The builder has said what went wrong; there is no netlist to show.
        host.EndWaitCursor();
        fs::RemoveFile(work);
        if (createdOutput) fs::RemoveFile(output);
        return EJobEnd::BuilderFailed;
    }
    if (!ok) {
        host.EndWaitCursor();
        host.Message(kDataError, EIcon::Exclamation, EButtons::Ok);
        Start(host, "list");
        fs::RemoveFile(output);
        fs::RemoveFile(work);
        return EJobEnd::DataError;
    }

    // Split the work file: the parts section to the parts file, the nets section to O.
    std::vector<std::string> parts, nets;
    {
        const auto lines = fs::ReadLines(work).value_or(std::vector<std::string>());
        bool inNets = false;
        for (const std::string& line : lines) {
            if (line == "$PACKAGES") continue;
            if (line == "$END") break;
            if (line == "$NETS") {
                inNets = true;
                continue;
            }
            (inNets ? nets : parts).push_back(line);
        }
    }
    fs::WriteFile(partsFile, JoinLines(parts));
    fs::WriteFile(output, JoinLines(nets));
    fs::RemoveFile(work);

    const auto handOver = fs::ToFilePath(output);
    if (!handOver || !fs::WriteFile(fs::InProgramFolder("buhind.tmp"), *handOver + "-mentor\r\n")) {
        host.EndWaitCursor();
        host.Message(msg::Format(msg::kWriteFailed, fs::InProgramFolder("buhind.tmp")),
                     EIcon::Exclamation, EButtons::Ok);
        return EJobEnd::BuilderFailed;
    }
    host.EndWaitCursor();
    host.Message(kCompleted, EIcon::Information, EButtons::Ok);
    fs::RemoveFile(partsFile);

    SortNetLines(nets);
    fs::WriteFile(output, JoinLines(nets));
    fs::WriteFile(second, JoinLines(WriteMentorNet(nets)));
    fs::RemoveFile(output);
    if (!fs::CopyFile(second, output)) {
        host.Message(msg::Format(msg::kWriteFailed, output), EIcon::Exclamation, EButtons::Ok);
    }
    fs::RemoveFile(second);

    Start(host, "netlist");
    host.Pause(1000);
    return EJobEnd::Completed;
}

}  // namespace nettools
