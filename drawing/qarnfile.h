// The byte stream of a drawing file, a "tmp.drw" hand-over file or a clipboard block, as the
// record writers and readers of the drawing objects see it.
//
// The stream lives in memory: a save builds all its bytes and then replaces the file in one
// step, a load reads the whole file first. Reads are bounded: a read that would run past the
// end takes nothing and fails, so a damaged record can never be read beyond the data.
//
// The record layout (new or old, chosen by the version byte of the section being read) belongs
// to the stream, not to the process: two documents read one after the other cannot mix them.
// Writers always write the new layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CQarnFile {
public:
    // An empty stream to write into.
    CQarnFile() = default;
    // A stream to read from.
    explicit CQarnFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    // Appends the bytes. True; the result is kept for writers that cannot fail otherwise.
    bool Write(std::span<const std::uint8_t> bytes);
    // Reads exactly bytes.size() bytes. A short read takes nothing and returns false.
    bool Read(std::span<std::uint8_t> bytes);
    // Reads one byte; false at the end.
    bool ReadByte(std::uint8_t& byte);
    bool AtEnd() const { return m_nPos >= m_bytes.size(); }
    std::size_t Position() const { return m_nPos; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    // Layout of the records being read: true for the new layout (the default).
    bool IsNewLayout() const { return m_bNewLayout; }
    void SetNewLayout(bool newLayout) { m_bNewLayout = newLayout; }

    // Enters the page of a record just read into the page-usage table g_nLayerUsed (once per
    // page). A page outside 0..29 is damage: false, and the table is left alone.
    bool NoteLayer(int layer);

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_nPos = 0;
    bool m_bNewLayout = true;
};
