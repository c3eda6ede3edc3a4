// `wireshow`: the text companion of the native netlist regrouped into net lines.
//
// The companion holds one line per pin: net name, reference and pin number separated by single
// blanks. The viewer lists one line per net, " NET R1-1, R2-3, ...", at most five pins to a
// line; a longer net continues on further lines that repeat the net name.
#pragma once

#include <string>
#include <vector>

#include "smalltools/common/charprinter.h"

namespace smalltools {

// The sorted list of the viewer. Items are kept in ascending byte order with ASCII letters
// compared without regard to case (double-byte characters compare by their bytes); items that
// compare equal keep the order in which they were added. This order is ours: the Windows list
// control sorted by the user's locale, which has no stable equivalent here.
class CSortedList {
public:
    void Add(std::string item);
    // Adds many items at once, in the order that adding them one by one would give.
    void AddAll(std::vector<std::string> items);
    void Clear() {
        m_items.clear();
        m_keys.clear();
    }
    const std::vector<std::string>& Items() const { return m_items; }

private:
    std::vector<std::string> m_items;
    std::vector<std::string> m_keys;  // each item upper-cased, compared byte by byte
};

class CWireShowModel {
public:
    // Reads "buhind.tmp" of the program folder and the companion it names. "" on success, else
    // the message to show (the list is then empty).
    std::string Load();
    // The regrouping of lines already read; `handOverPath` is the first line of "buhind.tmp"
    // (CP932), used for the title. Blank lines are skipped.
    void LoadLines(const std::string& handOverPath, const std::vector<std::string>& lines);

    // The list items (CP932) in list order.
    const std::vector<std::string>& Items() const { return m_list.Items(); }
    // What is printed: the title ("ネットリスト    " and the companion's path without its last
    // three characters), an empty line and the list items, each at character column 10.
    std::vector<CPrintLine> PrintTable() const;

    static constexpr int kPrintColumn = 10;
    static constexpr int kPinsPerLine = 5;

private:
    std::string m_title;
    CSortedList m_list;
};

}  // namespace smalltools
