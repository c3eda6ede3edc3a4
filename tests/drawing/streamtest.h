// Helpers of the drawing-stream tests: byte streams written as hex text, a temporary program
// folder with the stream's process-wide state reset, a recording message sink, and one-line
// descriptions of drawing objects for comparing whole drawings.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/qarnbus.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/qarnwire.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/hextext.h"
#include "tests/common/tempfolder.h"
#include "tests/drawing/objectmakers.h"

namespace streamtest {

using Bytes = std::vector<std::uint8_t>;

// Hex text (tests/common/hextext.h).
inline Bytes Hex(std::string_view text) {
    return ParseHexText(text);
}

inline Bytes Fixture(const std::string& name) {
    const auto text = platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/drawing/" + name);
    EXPECT_TRUE(text.has_value()) << name;
    return Hex(text.value_or(""));
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Bytes as hex text, for readable failures.
inline std::string Dump(const Bytes& bytes) {
    std::ostringstream s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        static const char* digits = "0123456789ABCDEF";
        s << digits[bytes[i] >> 4] << digits[bytes[i] & 15] << ((i % 16 == 15) ? '\n' : ' ');
    }
    return s.str();
}

inline Bytes FileBytes(const std::string& path) {
    const auto text = platform::fs::ReadFile(path);
    if (!text) return {};
    return Bytes(text->begin(), text->end());
}

// Kind, style, layer, points and text of an object.
inline std::string Describe(const CQarnObj& obj) {
    std::ostringstream s;
    s << "kind " << obj.GetType() << " style " << obj.GetStyle() << " layer " << obj.GetLayer()
      << " (" << obj.GetP1().x << "," << obj.GetP1().y << ")";
    if (dynamic_cast<const CQarnLine*>(&obj))
        s << "-(" << obj.GetP2().x << "," << obj.GetP2().y << ")";
    if (dynamic_cast<const CQarnDash2*>(&obj)) s << " solid";
    const std::string* text = nullptr;
    if (auto* l = dynamic_cast<const CQarnLabel*>(&obj)) text = l->GetText();
    if (auto* t = dynamic_cast<const CQarnTag*>(&obj)) text = t->GetText();
    if (auto* c = dynamic_cast<const CQarnComment*>(&obj)) text = c->GetText();
    if (text) s << " \"" << *text << "\"";
    return s.str();
}

// The visible drawing: generations 0..depth less the deleted objects, in list order.
inline std::vector<std::string> Drawing(CQarnDoc& doc) {
    std::vector<std::string> out;
    for (int n = 0; n <= doc.GetDepth(); ++n)
        for (const auto& obj : *doc.GetDataList(n))
            if (!obj->IsDeleted()) out.push_back(Describe(*obj));
    return out;
}

inline std::vector<std::string> Describe(const CQarnObjList& list) {
    std::vector<std::string> out;
    for (const auto& obj : list) out.push_back(Describe(*obj));
    return out;
}

using drawtest::At;
using drawtest::Line;

// A temporary program folder; the stream's process-wide state as at program start; document
// services whose messages are recorded.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { platform::fs::SetProgramFolderForTesting(m_folder); }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    // The stream bytes a document writes as a drawing file.
    static Bytes Written(CQarnDoc& doc) {
        CQarnFile file;
        EXPECT_TRUE(doc.WriteQX2(file, nullptr, nullptr));
        return file.Bytes();
    }
    static bool Load(CQarnDoc& doc, const Bytes& bytes) {
        CQarnFile file(bytes);
        return doc.ReadQX2(file, nullptr);
    }
    // The same in the hand-over form: one section, or with `pages` one section per page.
    static Bytes WrittenHandOver(CQarnDoc& doc, bool pages) {
        CQarnFile file;
        file.SetClipStream(true);
        file.SetLayerSections(pages);
        EXPECT_TRUE(doc.WriteQX2(file, nullptr, nullptr));
        return file.Bytes();
    }
    static bool LoadHandOver(CQarnDoc& doc, const Bytes& bytes) {
        CQarnFile file(bytes);
        file.SetClipStream(true);
        return doc.ReadQX2(file, nullptr);
    }
    std::string Path(const std::string& name) const { return m_folder + name; }

    CTempFolder m_temp{"tebrix-stream"};
    std::string m_folder = m_temp.Path();
    CFakeDocServices m_services;
};

}  // namespace streamtest
