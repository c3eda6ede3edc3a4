// The kinds of a message box's buttons, icon and answer, for the logic that asks the user
// through its host without knowing the toolkit (platform/ui/messagebox.h shows the boxes).
#pragma once

namespace platform::interaction {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Exclamation, Question, Stop };
enum class Answer { Ok, Cancel, Yes, No };

}  // namespace platform::interaction
