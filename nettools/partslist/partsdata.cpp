/*
 * Reads the drawing as ReadQX2 does, then drops the buses; ReadQX2's result is returned unchanged.
 */
#include "nettools/partslist/partsdata.h"

namespace nettools {

int CPartsData::ReadPartsQX2(const std::string& path, const CLibraryTable& libraries) {
    const int result = ReadQX2(path, libraries);
    m_buses.clear();
    return result;
}

}  // namespace nettools
