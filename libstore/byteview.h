// Little-endian fields of the binary formats, and bounded views for reading them.
//
// Every binary format of the system (the drawing stream's records and header, the ".LIB"
// libraries, the pattern records, the hand-over "tmp.drw") stores its 16- and 32-bit fields low
// byte first, signed fields in two's complement. Two ways to read them:
// - the pointer forms (GetUInt16 ...) read a field of a record the caller already holds whole,
//   such as a fixed-size record array that a stream read filled;
// - CByteView reads a whole file image at offsets taken from the file, CByteCursor reads one
//   record after the other. Neither ever reads outside the bytes it was given.
// The writers' forms put fields into a record array (PutInt16 ...) or append them to a byte
// string (AppendUInt16 ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// --- Fields of a record held whole ------------------------------------------------------------

inline std::uint16_t GetUInt16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The signed 16-bit value at p.
inline int GetInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(GetUInt16(p));
}

inline std::uint32_t GetUInt32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes the low 16 bits of `value` at p (a negative value in two's complement).
inline void PutInt16(std::uint8_t* p, int value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline void PutUInt32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Appends the low 16 or 32 bits of `value` to `out`.
inline void AppendUInt16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void AppendUInt32(std::string& out, std::uint32_t value) {
    AppendUInt16(out, value & 0xFFFF);
    AppendUInt16(out, value >> 16);
}

// --- A file image read at offsets taken from the file ------------------------------------------

// A view of bytes (the caller keeps them alive) whose every read is checked against its end.
// Two forms of each read: one returns the field, or 0 when the field does not lie wholly
// inside the view (for readers that check Has() first, as a format with several fields at
// one offset does); the other says whether the field lies inside and leaves `value` untouched
// when it does not.
class CByteView {
public:
    explicit CByteView(std::string_view bytes) : m_Bytes(bytes) {}

    std::size_t Size() const { return m_Bytes.size(); }
    // True when `length` bytes from `offset` lie inside the view (for any length 0 as well, as
    // long as offset is at most the size).
    bool Has(std::size_t offset, std::size_t length) const {
        return offset <= m_Bytes.size() && length <= m_Bytes.size() - offset;
    }

    std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? Byte(offset) : 0; }
    std::uint16_t U16(std::size_t offset) const {
        return Has(offset, 2) ? GetUInt16(Data(offset)) : 0;
    }
    std::uint32_t U32(std::size_t offset) const {
        return Has(offset, 4) ? GetUInt32(Data(offset)) : 0;
    }

    bool U8(std::size_t offset, unsigned& value) const {
        if (!Has(offset, 1)) return false;
        value = Byte(offset);
        return true;
    }
    bool U16(std::size_t offset, unsigned& value) const {
        if (!Has(offset, 2)) return false;
        value = GetUInt16(Data(offset));
        return true;
    }
    bool U32(std::size_t offset, std::uint32_t& value) const {
        if (!Has(offset, 4)) return false;
        value = GetUInt32(Data(offset));
        return true;
    }

    // The `length` bytes at `offset`; empty when they do not lie wholly inside.
    std::string_view Bytes(std::size_t offset, std::size_t length) const {
        return Has(offset, length) ? m_Bytes.substr(offset, length) : std::string_view();
    }
    bool Bytes(std::size_t offset, std::size_t length, std::string& value) const {
        if (!Has(offset, length)) return false;
        value.assign(m_Bytes.substr(offset, length));
        return true;
    }
    // The zero-terminated text that starts at `offset`, without its zero; false when it does
    // not start inside the view or its zero is missing.
    bool ZText(std::size_t offset, std::string& value) const {
        if (offset >= m_Bytes.size()) return false;
        const std::size_t end = m_Bytes.find('\0', offset);
        if (end == std::string_view::npos) return false;
        value.assign(m_Bytes.substr(offset, end - offset));
        return true;
    }

private:
    std::uint8_t Byte(std::size_t offset) const {
        return static_cast<std::uint8_t>(m_Bytes[offset]);
    }
    const std::uint8_t* Data(std::size_t offset) const {
        return reinterpret_cast<const std::uint8_t*>(m_Bytes.data()) + offset;
    }

    std::string_view m_Bytes;
};

// --- Records read one after the other ----------------------------------------------------------

// A read position in bytes (the caller keeps them alive). Take hands out the next record whole
// or nothing.
class CByteCursor {
public:
    explicit CByteCursor(std::string_view bytes) : m_Bytes(bytes) {}

    bool AtEnd() const { return m_nPos >= m_Bytes.size(); }
    std::size_t Position() const { return m_nPos; }
    std::size_t Remaining() const { return m_Bytes.size() - m_nPos; }
    // The next n bytes, or false when fewer are left (nothing is consumed then).
    bool Take(std::size_t n, const std::uint8_t*& p) {
        if (Remaining() < n) return false;
        p = reinterpret_cast<const std::uint8_t*>(m_Bytes.data()) + m_nPos;
        m_nPos += n;
        return true;
    }

private:
    std::string_view m_Bytes;
    std::size_t m_nPos = 0;
};
