// "部品表出力" (template 183): the choice between the two parts-list programs, kept in
// "ptcnt.npc" in the program folder as the 5 characters "part1" or "part2" at the start of the
// file. OK (button 1058) starts the parts list with the chosen method while the dialog stays
// open; "終了" closes it.
#pragma once

#include <functional>

struct CEditorOptions;

class CPartMethod {
public:
    // `options` keep the editor-wide method; `sendCommand` sends a command id to the active
    // drawing window (the parts-list command 32846 reaches its view).
    CPartMethod(CEditorOptions& options, std::function<void(int)> sendCommand)
        : m_options(options), m_sendCommand(std::move(sendCommand)) {}

    // Opening: radio 1057 ("部品表出力２") when "ptcnt.npc" starts with "part2", else 1056. A
    // missing file is created empty.
    void OnInitDialog();
    // Button 1058: the choice into the editor-wide method and "ptcnt.npc" (what the file holds
    // after its first 5 bytes stays), then the parts-list command.
    void OnRunButton();

    // 0: "部品表出力１（通常）" (`Tebrix_Bom`), 1: "部品表出力２" (`Tebrix_Bom2`).
    int m_nMethod = 0;

private:
    CEditorOptions& m_options;
    std::function<void(int)> m_sendCommand;
};
