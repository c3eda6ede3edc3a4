// The editing view's timers as the view sees them: numbered one-shot timers that the window
// arms and disarms and that call CQarnView::OnTimer with their id when they fire. Qt-free;
// the window implements it (platform::ui::SingleShotTimers is the Qt implementation).
#pragma once

// The view's timer ids.
enum : int {
    TIMER_REDRAW = 1,      // 150 ms: redraw of the moved floating objects
    TIMER_AUTOSCROLL = 2,  // 100 ms: next scroll step at the window edge
    TIMER_PANHOLD = 3,     // 300 ms: a held right button starts panning
    TIMER_BACKUP = 4,      // the automatic-backup interval
    TIMER_SPARE = 5,
};

class CTimerService {
public:
    virtual ~CTimerService() = default;
    // Arms timer `id` to fire once after `milliseconds`, restarting it when it is armed. An
    // interval of 0 or less disarms it. True when the timer is armed afterwards.
    virtual bool SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
};
