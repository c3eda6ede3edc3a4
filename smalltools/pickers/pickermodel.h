// The launcher menus `pickera`, `pickerb` and `pickerc`: what their forms do, without Qt.
//
// Every program they start lies in the program folder and is started without arguments; with a
// person at the screen it is not waited for, under the unattended switch it is run to its end
// (smalltools/common/startprogram.h). The net-output programs find their input in the hand-over
// files "tmp.drw" and "cmpname.txt" that the launcher's starter left there.
#pragma once

#include <string>
#include <string_view>

namespace smalltools {

// Starts a program of the program folder. "" when it was started, else the message to show (a
// program waited for reports its own failures).
std::string StartLauncherProgram(const std::string& name);

// `pickerc`: started by the one-shot build with the drawing's full path in "cmpname.txt".
class CPickerCModel {
public:
    enum class Format { None, Own, Telesis, Mentor };

    // Reads the first line of "cmpname.txt" and replaces the file with one line, the output
    // path program folder + "OUT/" + drawing name + ".net" and CR LF. "" on success, else the
    // message to show (the file is then left as it was).
    std::string Load();

    // The drawing as "cmpname.txt" named it (UTF-8, for display).
    const std::string& DrawingText() const { return m_drawingText; }
    // The output path written into "cmpname.txt" (a file-system path), empty before Load.
    const std::string& OutputPath() const { return m_outputPath; }

    // The drawing's name: folders stripped one at a time from the left (blanks trimmed at each
    // step), then the text before the first "." trimmed; the whole text when it has no ".".
    static std::string DrawingName(std::string_view path);
    // The net-output program for a format ("" for None).
    static std::string ProgramFor(Format format);

    // "" when started (or nothing to start), else the message.
    std::string StartNetOutput(Format format) const;
    std::string StartCheck() const;

private:
    std::string m_drawingText;
    std::string m_outputPath;
};

// `pickera` and `pickerb`: a first form choosing Telesis or Mentor, then a second form choosing
// the program that waits for Execute or the one that runs at once.
class CPickerABModel {
public:
    enum class Family { None, Telesis, Mentor };

    // "実行" on the second form: Option5 (`waitsForExecute`) or Option6.
    static std::string ProgramFor(Family family, bool waitsForExecute);
    static std::string Start(Family family, bool waitsForExecute);
    // "終了" on the first form: the hand-over drawing "tmp.drw" is deleted when it is there.
    static void QuitFirstForm();
};

}  // namespace smalltools
