// `CPartsData`: the parts-list programs' drawing container. "tmp.drw" is read exactly as the
// net tools read it (same stream checks, records, page offsets, part binding and results);
// only what is kept differs: buses are read and dropped (the bus list stays empty), and no pin
// nodes are ever made. Each list keeps the order of the file; power parts are apart from the
// other parts.
#pragma once

#include <string>

#include "nettools/core/qarndata.h"

namespace nettools {

class CLibraryTable;

class CPartsData : public CQarnData {
public:
    void Clear() { DeleteAll(); }
    // Empties the container and reads the drawing (a file-system path); returns one of the
    // EReadResult values of CQarnData::ReadQX2.
    int ReadPartsQX2(const std::string& path, const CLibraryTable& libraries);
};

}  // namespace nettools
