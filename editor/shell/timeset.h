// "ﾀｲﾑｱｳﾄ時間のｾｯﾄ" (template 187): the interval of the automatic backup in minutes, kept in
// "timeout.txt" in the program folder as typed (decimal text, no line end).
#pragma once

#include <string>

class CTimeSet {
public:
    // Opening: the field shows what "timeout.txt" holds (nothing when it is missing; the file
    // is not created).
    void Load();
    // OK: writes the field as typed, without a line end, and sets m_nInterval from it (0 or
    // less, or no number: no backup). False when the file could not be written, with errno
    // saying why; the interval holds for this run all the same.
    [[nodiscard]] bool Apply();

    // The field (UTF-8; the file holds its CP932 bytes).
    std::string m_strMinutes;
    // After Apply: the interval of the field in ms, for the editor's backup timer.
    int m_nInterval = 0;
};
