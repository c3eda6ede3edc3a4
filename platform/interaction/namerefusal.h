// A check that a save dialog runs on the name it is about to give back (its extension found),
// before it asks whether a file there is to be replaced: the message that refuses the name, or
// none. A dialog shown to a person shows the message and stays open for another name; an answered
// one (platform/ui/dialoganswers.h) writes the message and takes its next answer as the next name.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::interaction {

using NameRefusal = std::function<std::optional<std::string>(const std::string& path)>;

}  // namespace platform::interaction
