#include "smalltools/common/oneshot.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "smalltools/common/hostform.h"

namespace smalltools {

int RunOneShot(int& argc, char** argv, std::string_view caption,
               const std::function<std::string()>& job) {
    return CHostForm::Run(argc, argv, caption, [&job] {
        const std::string message = job();
        if (message.empty()) return 0;
        platform::ui::MessageBox(message, platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
        if (platform::ui::IsUnattended()) return 1;
        // Form1: 4680 x 1260 twips, placed by the system.
        QWidget form;
        form.setWindowTitle(QStringLiteral("ネットリスト表示"));
        auto* layout = new QVBoxLayout(&form);
        auto* text = new QLabel(QString::fromStdString(message), &form);
        text->setWordWrap(true);
        layout->addWidget(text);
        form.resize(312, 84);
        form.show();
        QApplication::exec();
        return 1;
    });
}

}  // namespace smalltools
