// Numbered one-shot timers of a window (the editing view's timers 1 to 5, the library editor's
// backup timer): Set arms timer `id` to fire once after an interval, restarting it when it is
// armed already; Kill disarms it. An interval of 0 or less disarms too, so a timer whose
// interval comes from a setting that is empty or 0 never fires. When a timer fires, the
// callback gets its id; it fires once per Set.
#pragma once

#include <QObject>
#include <functional>
#include <map>

class QTimer;

namespace platform::ui {

class SingleShotTimers : public QObject {
    Q_OBJECT
public:
    explicit SingleShotTimers(std::function<void(int id)> onTimer, QObject* parent = nullptr);
    ~SingleShotTimers() override;

    // True when the timer is armed afterwards (false for an interval of 0 or less).
    bool Set(int id, int milliseconds);
    void Kill(int id);
    bool IsArmed(int id) const;

private:
    std::function<void(int)> m_onTimer;
    std::map<int, QTimer*> m_timers;  // children of this object
};

}  // namespace platform::ui
