#include "smalltools/wireshow/wireshowmodel.h"

#include <algorithm>
#include <unordered_map>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace smalltools {

namespace {

std::string Trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The net name: the text before the first blank, trimmed.
std::string NetOf(const std::string& item) {
    return Trim(item.substr(0, item.find(' ')));
}

// The text after the first blank, trimmed.
std::string RestOf(const std::string& item) {
    std::size_t blank = item.find(' ');
    return blank == std::string::npos ? std::string() : Trim(item.substr(blank + 1));
}

// The text without its last `count` characters.
std::string DropLastChars(const std::string& s, std::size_t count) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); i += platform::text::CharLength(s, i))
        starts.push_back(i);
    if (starts.size() <= count) return {};
    return s.substr(0, starts[starts.size() - count]);
}

}  // namespace

namespace {

bool KeyLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

void CSortedList::Add(std::string item) {
    std::string key = platform::text::ToUpper(item);
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, KeyLess);
    std::size_t index = static_cast<std::size_t>(at - m_keys.begin());
    m_keys.insert(at, std::move(key));
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

void CSortedList::AddAll(std::vector<std::string> items) {
    // A stable sort of the old items (already in order) followed by the new ones gives the
    // one-by-one order: a new item goes after every item that compares equal to it.
    std::vector<std::size_t> order(m_items.size() + items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::string& item : items) {
        m_keys.push_back(platform::text::ToUpper(item));
        m_items.push_back(std::move(item));
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return KeyLess(m_keys[a], m_keys[b]);
    });
    std::vector<std::string> sortedItems, sortedKeys;
    sortedItems.reserve(order.size());
    sortedKeys.reserve(order.size());
    for (std::size_t i : order) {
        sortedItems.push_back(std::move(m_items[i]));
        sortedKeys.push_back(std::move(m_keys[i]));
    }
    m_items = std::move(sortedItems);
    m_keys = std::move(sortedKeys);
}

void CWireShowModel::LoadLines(const std::string& handOverPath,
                               const std::vector<std::string>& lines) {
    // Entry 0 of the print: the path without its "nxt", so that the title ends in ".".
    m_title = platform::text::Sjis("ネットリスト    ") + DropLastChars(handOverPath, 3);

    // The lines go through the sorted list first; the regrouping walks them in reverse list
    // order, so the pins of a net come out in descending line order.
    CSortedList sorted;
    std::vector<std::string> padded;
    for (const std::string& line : lines)
        if (!Trim(line).empty()) padded.push_back("   " + line);
    sorted.AddAll(std::move(padded));
    std::vector<std::string> items;
    for (auto it = sorted.Items().rbegin(); it != sorted.Items().rend(); ++it)
        items.push_back(Trim(*it));

    // Positions of the items of each net, in walk order.
    std::unordered_map<std::string, std::vector<std::size_t>> positions;
    for (std::size_t p = 0; p < items.size(); ++p) positions[NetOf(items[p])].push_back(p);

    // A pin whose line holds only a net and one field gets the reference "sansho$$n", counted
    // over the whole load in walk order.
    int unnamed = 0;
    auto pinText = [&unnamed](const std::string& rest) {
        std::size_t blank = rest.find(' ');
        if (blank == std::string::npos) return "sansho$$" + std::to_string(++unnamed) + "-" + rest;
        return Trim(rest.substr(0, blank)) + "-" + Trim(rest.substr(blank + 1));
    };

    m_list.Clear();
    std::vector<std::string> grouped;
    std::vector<bool> taken(items.size(), false);
    for (std::size_t p = 0; p < items.size(); ++p) {
        if (taken[p]) continue;
        const std::string net = NetOf(items[p]);
        std::string line = net + " " + pinText(RestOf(items[p]));
        int count = 1;
        bool continuation = false;
        for (std::size_t q : positions[net]) {
            if (q <= p) continue;
            taken[q] = true;
            line += (continuation ? "" : ", ") + pinText(RestOf(items[q]));
            continuation = false;
            if (++count == kPinsPerLine) {
                grouped.push_back(" " + line);
                line = net + " ";
                count = 0;
                continuation = true;
            }
        }
        // Net names beginning "****" marked consumed lines in the list control; they are
        // never listed.
        if (count != 0 && line.compare(0, 4, "****") != 0) grouped.push_back(" " + line);
    }
    m_list.AddAll(std::move(grouped));
}

std::string CWireShowModel::Load() {
    m_list.Clear();
    const std::string handOver = platform::fs::InProgramFolder(kResultHandOver);
    auto first = platform::fs::ReadLines(handOver);
    if (!first || first->empty()) return platform::fs::CannotReadFileMessage(handOver);
    auto path = platform::fs::FromFilePath((*first)[0]);
    if (!path) return platform::fs::UnreadablePathMessage(handOver);
    auto lines = platform::fs::ReadLines(*path);
    if (!lines) return "ネットリスト " + *path + " を読めません。";
    LoadLines((*first)[0], *lines);
    return {};
}

std::vector<CPrintLine> CWireShowModel::PrintTable() const {
    std::vector<CPrintLine> table;
    table.push_back({kPrintColumn, m_title});
    table.push_back({kPrintColumn, {}});
    for (const std::string& item : Items()) table.push_back({kPrintColumn, item});
    return table;
}

}  // namespace smalltools
