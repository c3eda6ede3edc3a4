// `CQarnData`: the net tools' drawing container, filled from the hand-over drawing "tmp.drw".
//
// "tmp.drw" holds 30 sections, one per page; each section is the version byte "f" (0x66) and a
// 59-byte header, then typed records until the next "f" or the end of the file. The reader
// stacks the pages 5000 units apart in y. Objects are sorted by kind into lists of their own;
// within each list they keep the order of the file, which decides the order of every output.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "nettools/core/qarnobj.h"

namespace nettools {

class CLibraryTable;

// One part pin as the tracer collects it.
struct PinNode {
    std::string m_ref;
    std::string m_pinNum;  // without the library's "+" or "-" mark; empty when there is none
    CPoint m_pos;
    std::vector<std::string> m_names;  // the net names that reach this pin
};

template <class T>
using CObList = std::list<std::unique_ptr<T>>;

// Results of ReadQX2.
enum EReadResult {
    kReadOk = 0,
    kReadCannotOpen = 1,
    kReadBadData = 2,
    kReadPartMissing = 3,
};

class CQarnData {
public:
    CObList<CQarnJunc> m_juncs;
    CObList<CQarnWire> m_wires;
    CObList<CQarnLabel> m_labels;
    CObList<CQarnTag> m_tags;
    CObList<CQarnPart> m_powerParts;
    CObList<CQarnPart> m_parts;
    CObList<PinNode> m_pinNodes;
    CObList<CQarnBus> m_buses;
    CObList<CQarnEntry> m_entries;
    // After a read that ended with kReadPartMissing: the library part name that no library
    // holds and the reference of the part that placed it (CP932, as the file holds them).
    std::string m_missingPart;
    std::string m_missingRef;

    void DeleteAll();
    // Empties the container and reads the drawing file (a file-system path); a file that
    // ReadDrawingFile refuses gives its result.
    int ReadQX2(const std::string& path, const CLibraryTable& libraries);
    // The same from the file's bytes.
    int ReadQX2Bytes(std::string_view bytes, const CLibraryTable& libraries);
};

// The bytes of the drawing file `path` (a file-system path) into `bytes`: kReadOk, or
// kReadCannotOpen when there is no such file or it cannot be opened, or kReadBadData when it is
// there but is no regular file (a FIFO, a device or a folder, refused at once and never waited
// on) or too large to be a drawing.
int ReadDrawingFile(const std::string& path, std::string& bytes);

// Page of a drawing y: 1 for y <= 5000, else the page p with 5000(p-1) < y <= 5000p.
int PageOf(int y);
// The y on its own page.
int PageY(int y);

}  // namespace nettools
