// Start-up of a Qt program of the suite: the application object with Qt's Japanese translation
// (standard buttons read はい/いいえ) and the message-box caption.
#pragma once

#include <memory>
#include <string_view>

class QApplication;

namespace platform::ui {

// Creates the QApplication, loads qtbase_ja and sets the caption of message boxes.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, std::string_view caption);

}  // namespace platform::ui
