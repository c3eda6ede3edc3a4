/*
 * Each id gets one QTimer, made on its first Set and kept as a child of this object; Kill only
 * stops it, so the map never shrinks.
 */
#include "platform/ui/singleshottimers.h"

#include <QTimer>

namespace platform::ui {

SingleShotTimers::SingleShotTimers(std::function<void(int)> onTimer, QObject* parent)
    : QObject(parent), m_onTimer(std::move(onTimer)) {}

SingleShotTimers::~SingleShotTimers() = default;

bool SingleShotTimers::Set(int id, int milliseconds) {
    if (milliseconds <= 0) {
        Kill(id);
        return false;
    }
    // operator[] inserts a null pointer for a new id, which the check below replaces with the
    // timer.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, id] {
            if (m_onTimer) m_onTimer(id);
        });
    }
    // Calling start on an active timer restarts its interval.
    timer->start(milliseconds);
    return true;
}

void SingleShotTimers::Kill(int id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end()) it->second->stop();
}

bool SingleShotTimers::IsArmed(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

}  // namespace platform::ui
