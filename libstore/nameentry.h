// One name of a library's part list. The first entry that points at a part is the part's main
// name; every later entry pointing at the same part is an alias of it.
#pragma once

#include <string>

class CPartInfo;

class CNameEntry {
public:
    std::string m_strName;         // CP932
    CPartInfo* m_pPart = nullptr;  // not owned; a part of the same CDvoData
};
