// `COutputGuard`: where a net, check or parts-list job may put what it writes. A script passes a
// name on the command line (it becomes the output combo's text) and the job writes to it as
// written; the guard makes sure that nothing the job was given is written over:
//
//   - a drawing named as the output (".drw" or ".cmp" in any letter case) is the drawing whose
//     output is meant: its extension is replaced by the job's output extension, as the name
//     proposed from "cmpname.txt" is made ("DRW/sample.drw" -> "DRW/sample.net", a parts list
//     "DRW/sample.part");
//   - any other name that would land on a library (".LB3" or ".LIB" in any letter case, or a
//     file listed under [Library] of "Tebrix_Drafter.INI") or on a file the job reads or hands
//     over ("tmp.drw", "tmp.pto99", "temp.lst", "cmpname.txt", "netoption.txt", "buhind.tmp",
//     the settings files "Tebrix_PartNet.INI" and "Tebrix_Drafter.INI") is refused: the job
//     says so, naming the file, and stops before its work (exit code 1).
//
// Every file a job writes under the output's name is checked (the output, its companions and
// its work files). A name lands on a file when both name the same file: the same folder (after
// ".", ".." and links of the folders are followed) and the same file name in any letter case,
// as the programs find their files; or the same file on the disk (a hard or symbolic link to
// it). A name that is a symbolic link is written where the link leads (platform/fs/wholefile.h),
// so the file it leads to counts too, also one not there yet ("abc.net" -> "x.LB3" is
// refused). Paths are file-system paths (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nettools {

class CNetToolHost;

class COutputGuard {
public:
    // The files a job of this program folder reads or hands over; `settingsPath` is the
    // program's "Tebrix_PartNet.INI" (CNetToolHost::SettingsPath).
    explicit COutputGuard(const std::string& settingsPath);

    // `name` with its extension replaced by `extension` when it names a drawing; else `name`.
    static std::string OutputNameFor(const std::string& name, std::string_view extension);

    // The first of `paths` that lands on a library or on a file the job reads; none when every
    // one may be written.
    std::optional<std::string> Collision(const std::vector<std::string>& paths) const;
    // False after the message naming the file when one of `paths` lands on such a file.
    [[nodiscard]] bool AdmitOrSay(const std::vector<std::string>& paths, CNetToolHost& host) const;

private:
    std::vector<std::string> m_protected;
};

}  // namespace nettools
