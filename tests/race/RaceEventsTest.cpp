/*
 * Checks that the list of race listeners may change while an event is being delivered. One
 * listener removes itself and adds another from inside its own callback, and the finish counts
 * show who was told.
 */
#include <gtest/gtest.h>

#include <functional>

#include "race/RaceEvents.h"
#include "support/TestEngine.h"

namespace {

// Counts the finishes it is told of, and does what a test asks at each.
struct Counter : RaceEvents::Listener {
    int finishes = 0;
    std::function<void()> onFinish;
    void BallFinished(int) override {
        ++finishes;
        if (onFinish) onFinish();
    }
};

TEST(RaceEvents, AListenerMayRemoveItselfOrAddAnotherWhileItIsTold) {
    TestEngine t;
    RaceEvents& events = RaceEvents::Of(t.engine);
    Counter leaving, next, last, late;
    leaving.onFinish = [&] {
        events.RemoveListener(leaving);
        events.AddListener(late);
    };
    for (Counter* listener : {&leaving, &next, &last}) events.AddListener(*listener);

    events.BallFinished(0);
    EXPECT_EQ(leaving.finishes, 1);
    EXPECT_EQ(next.finishes, 1) << "told, though the one before it left";
    EXPECT_EQ(last.finishes, 1);
    EXPECT_EQ(late.finishes, 0) << "added during the telling: told from the next event on";

    // The listener that left is not told again, so its callback does not add the late one a second
    // time.
    events.BallFinished(1);
    EXPECT_EQ(leaving.finishes, 1);
    EXPECT_EQ(next.finishes, 2);
    EXPECT_EQ(last.finishes, 2);
    EXPECT_EQ(late.finishes, 1);
    // The counters are locals, so they leave the list before they go out of scope.
    for (Counter* listener : {&next, &last, &late}) events.RemoveListener(*listener);
}

}  // namespace
