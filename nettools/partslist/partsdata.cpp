#include "nettools/partslist/partsdata.h"

namespace nettools {

void CPartsData::Clear() {
    m_juncs.clear();
    m_wires.clear();
    m_labels.clear();
    m_tags.clear();
    m_powerParts.clear();
    m_parts.clear();
    m_entries.clear();
}

int CPartsData::ReadPartsQX2(const std::string& path, const CLibraryTable& libraries) {
    Clear();
    CQarnData drawing;
    const int result = drawing.ReadQX2(path, libraries);
    m_juncs = std::move(drawing.m_juncs);
    m_wires = std::move(drawing.m_wires);
    m_labels = std::move(drawing.m_labels);
    m_tags = std::move(drawing.m_tags);
    m_powerParts = std::move(drawing.m_powerParts);
    m_parts = std::move(drawing.m_parts);
    m_entries = std::move(drawing.m_entries);
    return result;  // the buses go with `drawing`
}

}  // namespace nettools
