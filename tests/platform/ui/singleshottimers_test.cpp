// The numbered one-shot timers: each Set fires once, a restart does not fire twice, Kill and
// an interval of 0 or less keep a timer from firing.
#include "platform/ui/singleshottimers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

class SingleShotTimersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { app_.reset(); }

    // Runs the event loop until `done` holds (or a generous safety limit passes).
    template <class Pred>
    static void RunUntil(Pred done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    static std::unique_ptr<QCoreApplication> app_;
};
std::unique_ptr<QCoreApplication> SingleShotTimersTest::app_;

TEST_F(SingleShotTimersTest, EachSetFiresOnceAndOffMeansOff) {
    std::vector<int> fired;
    platform::ui::SingleShotTimers timers([&](int id) { fired.push_back(id); });

    EXPECT_TRUE(timers.Set(1, 5));
    EXPECT_TRUE(timers.Set(1, 5));  // a restart, not a second timer
    EXPECT_FALSE(timers.Set(2, 0));
    EXPECT_FALSE(timers.Set(3, -1));
    EXPECT_TRUE(timers.Set(4, 5));
    timers.Kill(4);
    EXPECT_FALSE(timers.IsArmed(4));
    EXPECT_TRUE(timers.Set(5, 30));
    EXPECT_FALSE(timers.IsArmed(2));

    RunUntil([&] { return !timers.IsArmed(1) && !timers.IsArmed(5); });
    // Let anything that would wrongly fire a second time do so.
    timers.Set(6, 30);
    RunUntil([&] { return !timers.IsArmed(6); });
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<int>{1, 5, 6}));

    // Setting a disarmed timer again arms it anew; 0 disarms an armed one.
    EXPECT_TRUE(timers.Set(5, 1000));
    EXPECT_FALSE(timers.Set(5, 0));
    EXPECT_FALSE(timers.IsArmed(5));
}

}  // namespace
