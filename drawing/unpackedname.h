// The name under which an unpacked compressed drawing goes into "DRW": shared by `uncompress`,
// which writes the drawing there, and the editor, which opens it afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"

// The archive's file name cut before its first "." with ".drw" appended
// (plan.rev.cmp -> plan.drw). nullopt when the file name holds no ".".
inline std::optional<std::string> UnpackedDrawingName(std::string_view archivePath) {
    const std::string name = platform::fs::FileName(archivePath);
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return std::nullopt;
    return name.substr(0, dot) + ".drw";
}

// Where `uncompress` leaves the drawing of the archive and the editor opens it: the program
// folder's drawings folder (spelled as it is there) and that name. nullopt as above.
inline std::optional<std::string> UnpackedDrawingPath(std::string_view archivePath) {
    const std::optional<std::string> name = UnpackedDrawingName(archivePath);
    if (!name) return std::nullopt;
    return platform::fs::ResolveCase(platform::fs::InProgramFolder(kDrawingFolder)) + "/" + *name;
}
