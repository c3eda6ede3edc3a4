/*
 * Turns the text companion's lines into binary netlist records. SplitNetLine cuts a line into its
 * three texts and leaves the power class at 0 for the caller to set. NetRecordsRefusal checks
 * every record against the field sizes and the table before anything is encoded. EncodeNetRecord
 * and EncodeHeaderRecord then each yield one 96-byte record, and encoding relies on that check
 * having passed.
 */
#include "nettools/native/netrecord.h"

#include <algorithm>
#include <bit>

#include "platform/text/cp932.h"

namespace nettools {

namespace {

// Field offsets of a record.
constexpr std::size_t kKind = 0, kPowerClass = 2, kNetName = 16, kReference = 32;
constexpr std::size_t kPinSide = 65, kPinIndex = 66, kPinNumber = 68, kPinX = 76, kPinY = 80;
constexpr std::size_t kCount = 48;  // record 0

// Writes the low `size` bytes of `value`, lowest byte first (little-endian): 0xFFFF with size 2
// gives FF FF.
void PutBytes(std::string& record, std::size_t at, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        record[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Copies a text into its field. The caller has refused texts longer than the field
// (NetRecordsRefusal); the copy never goes beyond it.
void PutText(std::string& record, std::size_t at, std::size_t field, const std::string& text) {
    // Replaces exactly as many bytes as it inserts, so the record keeps its 96 bytes. A shorter
    // text leaves the rest of its field NUL from the zero-filled record.
    record.replace(at, std::min(text.size(), field), text, 0, field);
}

std::string Quoted(const std::string& cp932) {
    return "\"" + platform::text::Cp932ToUtf8(cp932) + "\"";
}

}  // namespace

// For "N1 U3 14" this gives N1, U3 and 14, and blanks between fields may repeat. A line without a
// blank becomes a net name alone, with empty reference and pin number.
NetRecord SplitNetLine(const std::string& line) {
    NetRecord record;
    std::size_t at = line.find(' ');
    record.m_netName = line.substr(0, at);
    if (at == std::string::npos) return record;
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) return record;
    const std::size_t end = line.find(' ', at);
    record.m_ref = line.substr(at, end - at);
    if (end == std::string::npos) return record;
    const std::size_t pin = line.find_first_not_of(' ', end);
    if (pin != std::string::npos) record.m_pinNum = line.substr(pin);
    return record;
}

std::string NetRecordsRefusal(const std::vector<NetRecord>& records) {
    const std::string refused = "ネットリストは出力されません。";
    // The checks run in record order and, within a record, on net name, then reference, then pin
    // number, so the first offending text is the one named. The record count is judged only once
    // every field fits.
    for (const NetRecord& r : records) {
        if (r.m_netName.size() > kNetNameField) {
            return "ネット名 " + Quoted(r.m_netName) + " が 16 バイトを超えています。" + refused;
        }
        if (r.m_ref.size() > kReferenceField) {
            return "部品 " + Quoted(r.m_ref) + " の参照名が 16 バイトを超えています。" + refused;
        }
        if (r.m_pinNum.size() > kPinNumberField) {
            return "部品 " + Quoted(r.m_ref) + " のピン番 " + Quoted(r.m_pinNum) +
                   " が 8 バイトを超えています。" + refused;
        }
    }
    if (records.size() > kMaxNetRecords) {
        return "ピン数 " + std::to_string(records.size()) + " がネットリストの上限 " +
               std::to_string(kMaxNetRecords) + " を超えています。" + refused;
    }
    return {};
}

std::string EncodeNetRecord(const NetRecord& r) {
    std::string record(kNetRecordSize, '\0');
    record[kKind] = 1;
    record[kKind + 1] = 6;
    record[kPowerClass] = static_cast<char>(r.m_powerClass);
    PutText(record, kNetName, kNetNameField, r.m_netName);
    PutText(record, kReference, kReferenceField, r.m_ref);
    record[kPinSide] = static_cast<char>(0xFF);
    PutBytes(record, kPinIndex, 0xFFFF, 2);  // -1
    PutText(record, kPinNumber, kPinNumberField, r.m_pinNum);
    PutBytes(record, kPinX, std::bit_cast<std::uint32_t>(-1.0f), 4);
    PutBytes(record, kPinY, std::bit_cast<std::uint32_t>(-1.0f), 4);
    return record;
}

std::string EncodeHeaderRecord(std::size_t count) {
    std::string record(kNetRecordSize, '\0');
    // The count is stored as a double, so three pin records give 3.0 in bytes 48 to 55.
    PutBytes(record, kCount, std::bit_cast<std::uint64_t>(static_cast<double>(count)), 8);
    return record;
}

}  // namespace nettools
