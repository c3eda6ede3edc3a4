#include "nettools/core/jobsteps.h"

namespace nettools {

EOutputFile PrepareOutputFile(const std::string& path, CNetToolHost& host) {
    switch (platform::fs::CreateExclusive(path)) {
        case platform::fs::CreateResult::Created:
            return EOutputFile::Created;
        case platform::fs::CreateResult::AlreadyThere:
            return host.Message(msg::kOverwrite, EIcon::Exclamation, EButtons::YesNo) == EAnswer::No
                       ? EOutputFile::Stop
                       : EOutputFile::Existing;
        case platform::fs::CreateResult::Failed:
            break;
    }
    host.Message(msg::Format(msg::kOpenFailed, path), EIcon::Exclamation, EButtons::Ok);
    return EOutputFile::Stop;
}

}  // namespace nettools
