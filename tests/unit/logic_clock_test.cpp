// The logic clock counts whole ticks from a time source without drift, and
// the frame pacer's waits fall back to a yield when the pacer is off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/frame_pacer.h"
#include "app/logic_clock.h"

namespace {

uint64_t fake_now = 0;
uint64_t fake_source(void) {
    return fake_now;
}

class LogicClockTest : public ::testing::Test {
  protected:
    // 600 units a second: one tick of a 60 Hz clock is 10 units.
    void SetUp() override {
        logic_clock_reset();
        fake_now = 1000;
        logic_clock_set_time_source(fake_source, 600);
    }
    void TearDown() override {
        logic_clock_reset();
    }
};

TEST_F(LogicClockTest, CountsNothingBeforeStart) {
    fake_now += 500;
    EXPECT_EQ(logic_clock_now(), 0);
}

TEST_F(LogicClockTest, TickFallsDueAWholePeriodAfterTheLast) {
    logic_clock_start(60);
    EXPECT_EQ(logic_clock_now(), 0);
    fake_now += 15; // 1.5 periods
    EXPECT_EQ(logic_clock_now(), 1);
    fake_now += 5; // half a period later: 2 whole periods since start
    EXPECT_EQ(logic_clock_now(), 2);
}

TEST_F(LogicClockTest, IrregularReadsDoNotDrift) {
    logic_clock_start(60);
    const uint64_t start = fake_now;
    const int steps[] = {3, 7, 1, 13, 9, 2, 25, 4, 11, 6, 19, 8};
    for (int round = 0; round < 50; round++) {
        for (int s : steps) {
            fake_now += s;
            EXPECT_EQ(logic_clock_now(), (int)((fake_now - start) / 10));
        }
    }
}

TEST_F(LogicClockTest, LongGapLosesNoTicks) {
    logic_clock_set_time_source(fake_source, 1000000000); // nanoseconds
    logic_clock_start(60);
    // Ten minutes in one gap: far more than 2^32 nanoseconds.
    fake_now += 600ull * 1000000000;
    EXPECT_EQ(logic_clock_now(), 36000);
}

TEST_F(LogicClockTest, ResyncLeavesNoTicksDue) {
    logic_clock_start(60);
    fake_now += 6000; // ten seconds blocked
    logic_clock_resync();
    EXPECT_EQ(logic_clock_now() - logic_clock.ticks_done, 0);
    EXPECT_EQ(logic_clock.ticks_done, 600);
    fake_now += 10;
    EXPECT_EQ(logic_clock_now() - logic_clock.ticks_done, 1);
}

TEST_F(LogicClockTest, SourceSlowerThanTheRateStillCounts) {
    logic_clock_set_time_source(fake_source, 30); // period would be 0
    logic_clock_start(60);
    fake_now += 3;
    EXPECT_EQ(logic_clock_now(), 3);
    logic_clock_reset();
    logic_clock_set_time_source(fake_source, 600);
    logic_clock_start(0);
    fake_now += 7;
    EXPECT_EQ(logic_clock_now(), 7);
}

TEST(RetraceThreshold, ThreeFifthsOfTheAverageInterval) {
    struct Row {
        double ticks_per_retrace;
        int threshold;
    };
    // Display rates 60, 75, 100 and 120 Hz at about 2002 timer ticks a second.
    const Row rows[] = {{33.4, 19}, {26.7, 15}, {20.0, 12}, {16.7, 9}, {0.0, 0}};
    for (const Row &r : rows) {
        int sum = (int)(r.ticks_per_retrace * 32);
        EXPECT_EQ(retrace_threshold_from_sum(sum), r.threshold) << r.ticks_per_retrace;
    }
}

int yields = 0;
void count_yield(void) {
    yields++;
}
int retraces = 0;
void count_retrace(void) {
    retraces++;
}

class PacerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_yield = frame_pacer.yield;
        saved_retrace = frame_pacer.retrace_wait;
        frame_pacer.yield = count_yield;
        frame_pacer.retrace_wait = count_retrace;
        frame_pacer.running = 0;
        frame_pacer.retrace_threshold = 0;
        frame_pacer.ticks_since_retrace = 0;
        yields = retraces = 0;
    }
    void TearDown() override {
        if (frame_pacer.running)
            semaphore_close(&frame_pacer.semaphore);
        frame_pacer.running = 0;
        frame_pacer.yield = saved_yield;
        frame_pacer.retrace_wait = saved_retrace;
    }
    void (*saved_yield)(void);
    void (*saved_retrace)(void);
};

TEST_F(PacerTest, OffPacerOnlyYields) {
    pacer_wait(10);
    EXPECT_EQ(yields, 1);
    wait_before_retrace();
    EXPECT_EQ(yields, 2);
    pacer_wait(0);
    pacer_wait(-3);
    EXPECT_EQ(yields, 4);
    measure_retrace();
    EXPECT_EQ(retraces, 0);
    EXPECT_EQ(frame_pacer.retrace_threshold, 0);
}

TEST_F(PacerTest, PendingSignalsShortenPacerWaitButNotTheRetraceWait) {
    ASSERT_TRUE(semaphore_create(&frame_pacer.semaphore, PACER_MAX_PENDING));
    frame_pacer.running = 1;
    // A long busy stretch: the callback ran far more often than anyone waited.
    for (int i = 0; i < 500; i++)
        pacer_tick();
    EXPECT_EQ(semaphore_pending(&frame_pacer.semaphore), PACER_MAX_PENDING);
    pacer_wait(10); // takes 20 pending signals at once
    EXPECT_EQ(semaphore_pending(&frame_pacer.semaphore), PACER_MAX_PENDING - 20);
    EXPECT_EQ(yields, 0);

    // The retrace wait counts callbacks since the retrace, not pending signals.
    restart_retrace_count();
    frame_pacer.retrace_threshold = 5;
    for (int i = 0; i < 5; i++)
        pacer_tick();
    wait_before_retrace();
    EXPECT_GE(frame_pacer.ticks_since_retrace.load(), 5);
}

TEST_F(PacerTest, RetraceThatReturnsAtOnceGivesThresholdZero) {
    ASSERT_TRUE(semaphore_create(&frame_pacer.semaphore, PACER_MAX_PENDING));
    frame_pacer.running = 1;
    // The timer goes on at its own pace while the retrace is measured.
    std::atomic<bool> stop{false};
    std::thread timer([&stop] {
        while (!stop) {
            pacer_tick();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    measure_retrace();
    stop = true;
    timer.join();
    EXPECT_EQ(retraces, 33);
    EXPECT_EQ(frame_pacer.retrace_threshold, 0);
    wait_before_retrace(); // returns at once
}

} // namespace
