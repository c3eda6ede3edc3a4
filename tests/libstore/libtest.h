// Helpers of the library-store tests: a temporary folder and a compact text form of a library.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "libstore/dvodata.h"
#include "platform/fs/files.h"
#include "tests/common/tempfolder.h"

namespace libtest {

inline std::string Fixture(const std::string& name) {
    return std::string(TEBRIX_FIXTURES) + "/libstore/" + name;
}

inline std::string Bytes(const std::string& path) {
    auto b = platform::fs::ReadFile(path);
    return b ? *b : std::string("<missing>");
}

class TempDir : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_dir + name; }
    CTempFolder m_temp{"tebrix-libstore"};
    std::string m_dir = m_temp.Path();
};

// One line per pattern and per name:
//   ptn DIP 3x2 a000 4000
//   IC1 = U 2x2 b1 h0 p:DIP [A L1 f0 D1]
//   IC2 -> IC1            (an alias: the entry shares the part of IC1)
inline std::string Dump(const CDvoData& d) {
    std::ostringstream out;
    for (const auto& p : d.m_Patterns) {
        out << "ptn " << p->m_strName << ' ' << p->m_nWidth << 'x' << p->m_nHeight;
        for (int y = 0; y < p->m_nHeight && p->HasBitmap(); ++y) {
            out << ' ';
            for (int i = 0; i < p->GetRowBytes(); ++i) {
                char hex[3];
                snprintf(hex, sizeof hex, "%02x",
                         p->m_Bitmap[static_cast<std::size_t>(y) * p->GetRowBytes() + i]);
                out << hex;
            }
        }
        out << '\n';
    }
    for (std::size_t i = 0; i < d.m_Names.size(); ++i) {
        const auto& e = *d.m_Names[i];
        out << e.m_strName;
        std::size_t j = 0;
        while (j < i && d.m_Names[j]->m_pPart != e.m_pPart) ++j;
        if (j < i) {
            out << " -> " << d.m_Names[j]->m_strName << '\n';
            continue;
        }
        const CPartInfo& p = *e.m_pPart;
        out << " = " << p.m_strPrefix << ' ' << p.m_nX << 'x' << p.m_nY << " b" << p.m_nBlocks
            << " h" << p.m_nHalfPitch << " p:" << (p.m_pPattern ? p.m_pPattern->m_strName : "-");
        for (const auto& pin : p.m_Pins) {
            out << " [" << pin->m_strName << ' ' << "LTRB"[pin->m_nLTRB & 3] << pin->m_nPos << " f"
                << pin->m_nFlags;
            for (const auto& n : pin->m_Numbers) out << ' ' << (n.empty() ? "''" : n);
            out << ']';
        }
        out << '\n';
    }
    return out.str();
}

// Adds a part with one name to the library and returns it.
inline CPartInfo* AddPart(CDvoData& d, const std::string& name) {
    d.m_Parts.push_back(std::make_unique<CPartInfo>());
    auto e = std::make_unique<CNameEntry>();
    e->m_strName = name;
    e->m_pPart = d.m_Parts.back().get();
    d.m_Names.push_back(std::move(e));
    return d.m_Parts.back().get();
}

inline CPinInfo* AddPin(CPartInfo& part, const std::string& name, int side, int pos,
                        std::vector<std::string> numbers, int flags = 0) {
    part.m_Pins.push_back(std::make_unique<CPinInfo>());
    CPinInfo* pin = part.m_Pins.back().get();
    pin->m_strName = name;
    pin->m_nLTRB = side;
    pin->m_nPos = pos;
    pin->m_nFlags = flags;
    pin->m_Numbers = std::move(numbers);
    return pin;
}

}  // namespace libtest
