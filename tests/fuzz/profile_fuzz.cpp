// The settings-file reader and writer. A few keys the programs use are read; one is written:
// it must read back as written, and every other key must read as before.
#include <array>
#include <cstdint>
#include <string>

#include "platform/profile/profile.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

// The section and key of one setting that the harness reads and may write.
struct Key {
    const char* section;
    const char* key;
};
// The "library"/"lib2" key names the "Library" section in other case, so writing a key of that
// section must leave this one reading as before.
constexpr std::array<Key, 6> kKeys = {{{"Library", "LIB0"},
                                       {"Library", "LIB1"},
                                       {"library", "lib2"},
                                       {"Option", "SheetSize"},
                                       {"CommentFont", "FaceName"},
                                       {"Recent File List", "File1"}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Profile profile(fuzz::PutFile("fuzz.INI", fuzz::AsText({data, size})));
    std::array<std::string, kKeys.size()> before;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        before[i] = profile.GetString(kKeys[i].section, kKeys[i].key, "<none>");
        (void)profile.GetInt(kKeys[i].section, kKeys[i].key, -1);
        (void)profile.HasKey(kKeys[i].section, kKeys[i].key);
    }
    // The input size picks the key to write, e.g. a 13-byte input gives 13 % 6 = 1,
    // "Library"/"LIB1".
    const std::size_t written = size % kKeys.size();
    const std::string value = "C:/LIB/new value.LB3";
    if (!profile.WriteString(kKeys[written].section, kKeys[written].key, value))
        fuzz::Fail("a settings file that was read cannot be written");
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const std::string now = profile.GetString(kKeys[i].section, kKeys[i].key, "<none>");
        if (i == written ? now != value : now != before[i])
            fuzz::Fail(std::string("a written settings file reads ") + kKeys[i].section + "/" +
                       kKeys[i].key + " as \"" + now + "\"");
    }
    return 0;
}
