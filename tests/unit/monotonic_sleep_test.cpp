// Sleeping on the steady clock until a deadline or until another thread
// wakes the sleeper.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "platform/monotonic_clock.h"
#include "platform/monotonic_sleep.h"
#include "platform/posix/sleep_wakers.h"

namespace {

// The tests sleep on the calling thread and check the result: 1 when a wake or input ended the
// sleep, 0 when the deadline passed. A wake sent while nothing sleeps stays pending for the next
// sleep, so the fixture drains it before each test.
const uint64_t MS = MONOTONIC_TICKS_PER_SECOND / 1000;

class WokenSleep : public ::testing::Test {
  protected:
    // No wake left over from an earlier test.
    void SetUp() override {
        // Deadline 0 has already passed, so this uses up a pending wake without blocking.
        sleep_until_monotonic_or_woken(0);
    }
};

TEST_F(WokenSleep, AnotherThreadEndsASleepWithoutDeadline) {
    std::thread waker([] { wake_monotonic_sleep(); });
    // Passes whichever thread runs first, since an early wake is kept; without one this would
    // hang.
    EXPECT_EQ(sleep_until_monotonic_or_woken(MONOTONIC_NEVER), 1);
    waker.join();
}

TEST_F(WokenSleep, AWakeBeforeTheSleepEndsItAtOnceAndOnlyThatOne) {
    wake_monotonic_sleep();
    wake_monotonic_sleep();
    EXPECT_EQ(sleep_until_monotonic_or_woken(MONOTONIC_NEVER), 1);
    // A finite deadline lets the second sleep end by itself, giving 0 if both wakes merged into
    // one.
    uint64_t deadline = monotonic_now() + 5 * MS;
    EXPECT_EQ(sleep_until_monotonic_or_woken(deadline), 0) << "two wakes ended two sleeps";
    EXPECT_GE(monotonic_now(), deadline);
}

TEST_F(WokenSleep, WithoutAWakeItSleepsToTheDeadline) {
    uint64_t deadline = monotonic_now() + 20 * MS;
    EXPECT_EQ(sleep_until_monotonic_or_woken(deadline), 0);
    EXPECT_GE(monotonic_now(), deadline);
    EXPECT_EQ(sleep_until_monotonic_or_woken(monotonic_now() - 1), 0) << "a deadline gone by";
}

TEST_F(WokenSleep, InputOnTheWatchedDescriptorEndsTheSleep) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    wake_sleep_on_input_of(fds[0]);
    std::thread writer([&] { EXPECT_EQ(write(fds[1], "x", 1), 1); });
    EXPECT_EQ(sleep_until_monotonic_or_woken(MONOTONIC_NEVER), 1);
    // The writer uses fds by reference, so it must finish before the descriptors are closed.
    writer.join();
    // Ends the watch while the descriptor is still open; the unread byte would otherwise keep it
    // readable.
    wake_sleep_on_input_of(-1);
    close(fds[0]);
    close(fds[1]);
    uint64_t deadline = monotonic_now() + 5 * MS;
    EXPECT_EQ(sleep_until_monotonic_or_woken(deadline), 0) << "a descriptor no longer watched";
}

} // namespace
