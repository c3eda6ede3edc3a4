#include "smalltools/common/oneshot.h"

#include "platform/ui/messagebox.h"
#include "smalltools/common/hostform.h"

namespace smalltools {

int RunOneShot(int& argc, char** argv, std::string_view caption,
               const std::function<std::string()>& job) {
    return CHostForm::Run(argc, argv, caption, [&job] {
        const std::string message = job();
        if (message.empty()) return 0;
        // The box is the whole form of a failure: closed, it ends the program.
        platform::ui::MessageBox(message, platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
        return 1;
    });
}

}  // namespace smalltools
