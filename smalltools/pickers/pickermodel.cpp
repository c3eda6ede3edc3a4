/*
 * Implements the launcher models without Qt. CPickerCModel::Load reads the drawing path from the
 * hand-over file, derives the drawing name from it and rewrites the file with the output path. The
 * Start methods map a chosen format, or a family plus switch, to a program name and start it
 * through StartLauncherProgram. Every step returns "" on success or the message to show, so a form
 * only has to display it. CPickerABModel keeps no state, and its members are static.
 */
#include "smalltools/pickers/pickermodel.h"

#include <cerrno>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"
#include "smalltools/common/startprogram.h"

namespace smalltools {

namespace {

// Removes only 0x20 blanks, at both ends; empty or all-blank input gives "". Example: "  a b "
// gives b=2, e=4, so "a b".
std::string TrimBlanks(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string StartLauncherProgram(const std::string& name) {
    if (StartProgram(name).started) return {};
    // The trace names the full path in the program folder, while the user's message is built from
    // the bare name.
    platform::trace::Trace("Cannot start " + platform::fs::InProgramFolder(name) + ".",
                           "StartLauncherProgram()");
    return ProgramStartFailedMessage(name);
}

std::string CPickerCModel::DrawingName(std::string_view path) {
    // The path is decoded already, so a separator can no longer hide in a double-byte
    // character; both separators count.
    std::string text(path);
    for (;;) {
        std::size_t sep = text.find_first_of("/\\");
        if (sep == std::string::npos) break;
        text = TrimBlanks(std::string_view(text).substr(sep + 1));
    }
    // The cut is at the first dot, so "a.b.sch" gives "a". A path without separator or dot comes
    // back untrimmed.
    std::size_t dot = text.find('.');
    return dot == std::string::npos ? text : TrimBlanks(std::string_view(text).substr(0, dot));
}

std::string CPickerCModel::Load() {
    const std::string handOver = platform::fs::InProgramFolder(kHandOverName);
    auto lines = platform::fs::ReadLines(handOver);
    // A missing file and an empty file give the same message.
    if (!lines || lines->empty()) return platform::fs::CannotReadFileMessage(handOver);
    // Set before the later checks, so it holds the read line even when Load then fails.
    m_drawingText = platform::text::Cp932ToUtf8((*lines)[0]);
    // The raw line is decoded to a path here; a line that cannot be decoded stops Load before the
    // file is touched.
    auto drawing = platform::fs::FromFilePath((*lines)[0]);
    if (!drawing) return platform::fs::UnreadablePathMessage(handOver);
    std::string output =
        platform::fs::InProgramFolder(kOutputFolder + DrawingName(*drawing) + ".net");
    // The output path must encode back to file-path bytes before anything is written; otherwise
    // the hand-over file stays as it was.
    auto bytes = platform::fs::ToFilePath(output);
    if (!bytes) return "出力ファイル名 " + output + " はシフトJISで書けません。";
    // errno is read directly after the failed write, so nothing may be called in between.
    if (!platform::fs::WriteFile(handOver, *bytes + "\r\n"))
        return platform::fs::WriteFailureMessage(handOver, platform::fs::EWriteName::Own, errno);
    // Set only after the write succeeded, so an empty OutputPath also follows a failed Load.
    m_outputPath = output;
    return {};
}

// None falls out of the switch to "", which StartNetOutput treats as nothing to start.
std::string CPickerCModel::ProgramFor(Format format) {
    switch (format) {
        case Format::Own:
            return kWireBProgram;
        case Format::Telesis:
            return kWireTProgram;
        case Format::Mentor:
            return kWireAProgram;
        case Format::None:
            break;
    }
    return {};
}

std::string CPickerCModel::StartNetOutput(Format format) const {
    std::string program = ProgramFor(format);
    return program.empty() ? std::string() : StartLauncherProgram(program);
}

std::string CPickerCModel::StartCheck() const {
    return StartLauncherProgram(kVerifyProgram);
}

// The switch picks the program that waits for Execute; otherwise the one that runs at once. None
// gives "".
std::string CPickerABModel::ProgramFor(Family family, bool waitsForExecute) {
    switch (family) {
        case Family::Telesis:
            return waitsForExecute ? kWireTProgram : kWireT2Program;
        case Family::Mentor:
            return waitsForExecute ? kWireAProgram : kWireA2Program;
        case Family::None:
            break;
    }
    return {};
}

std::string CPickerABModel::Start(Family family, bool waitsForExecute) {
    std::string program = ProgramFor(family, waitsForExecute);
    return program.empty() ? std::string() : StartLauncherProgram(program);
}

void CPickerABModel::QuitFirstForm() {
    const std::string drawing = platform::fs::InProgramFolder(kHandOverDrawing);
    // Removed only when present; the result of the removal is not checked.
    if (platform::fs::Exists(drawing)) platform::fs::RemoveFile(drawing);
}

}  // namespace smalltools
