// The programs of the suite by their file names in the program folder (the names the build
// gives them): each is defined here once, for the programs that start it and for the program
// itself where it shows its own name. With them, the message every program gives when it cannot
// start another.
#pragma once

#include <string>
#include <string_view>

// The editor and its companions.
inline constexpr char kDrafterProgram[] = "Tebrix_Drafter";
inline constexpr char kAssignProgram[] = "Tebrix_Assign";
inline constexpr char kLibEditProgram[] = "Tebrix_LibEdit";

// The net programs, the drawing check and the parts lists; "2" runs at once, the others after
// Execute in their dialog.
inline constexpr char kVerifyProgram[] = "Tebrix_Verify";
inline constexpr char kWireAProgram[] = "Tebrix_WireA";
inline constexpr char kWireA2Program[] = "Tebrix_WireA2";
inline constexpr char kWireBProgram[] = "Tebrix_WireB";
inline constexpr char kWireB2Program[] = "Tebrix_WireB2";
inline constexpr char kWireTProgram[] = "Tebrix_WireT";
inline constexpr char kWireT2Program[] = "Tebrix_WireT2";
inline constexpr char kBomProgram[] = "Tebrix_Bom";
inline constexpr char kBom2Program[] = "Tebrix_Bom2";

// The small programs.
inline constexpr char kPickerAProgram[] = "pickera";
inline constexpr char kPickerBProgram[] = "pickerb";
inline constexpr char kPickerCProgram[] = "pickerc";
inline constexpr char kCompressProgram[] = "compress";
inline constexpr char kUncompressProgram[] = "uncompress";
inline constexpr char kTmpSweepProgram[] = "tmpsweep";
inline constexpr char kDangListProgram[] = "danglist";
inline constexpr char kListProgram[] = "list";
inline constexpr char kNetlistProgram[] = "netlist";
inline constexpr char kViewTelProgram[] = "viewtel";
inline constexpr char kRizivProgram[] = "riziv";
inline constexpr char kWireShowProgram[] = "wireshow";
// The form that shows the failure of a one-shot program that links no window system.
inline constexpr char kOneShotFormProgram[] = "oneshotform";
// The text viewer that the others show their reports in.
inline constexpr char kReportProgram[] = "report";

// A program could not be started (UTF-8), without and with its name.
inline constexpr std::string_view kProgramStartFailed = "ｼｪﾙ処理ができません。";
inline std::string ProgramStartFailedMessage(std::string_view program) {
    return "ｼｪﾙ処理(" + std::string(program) + ")ができません。";
}
