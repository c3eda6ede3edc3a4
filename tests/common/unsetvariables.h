// Environment variables cleared for one test: while the object lives the named variables are
// unset (the test may then set them as it needs); when it goes, each has its value from before
// again, or is unset again when it had none.
#pragma once

#include <stdlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tests {

class CUnsetVariables {
public:
    explicit CUnsetVariables(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = ::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~CUnsetVariables() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    CUnsetVariables(const CUnsetVariables&) = delete;
    CUnsetVariables& operator=(const CUnsetVariables&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// One variable set for one test or scope; when the object goes it has its value from before
// again, or is unset again when it had none.
class CSetVariable {
public:
    CSetVariable(const char* name, const std::string& value) : m_saved({name}) {
        ::setenv(name, value.c_str(), 1);
    }

private:
    CUnsetVariables m_saved;
};

}  // namespace tests
