// The logic clock counts whole ticks from a time source without drift, and
// the frame pacer sleeps on a clock until it is due to draw (a fake clock and
// a fake display here: the sleeps only move the fake time on).
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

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
            EXPECT_EQ(logic_clock_now(), (int64_t)((fake_now - start) / 10));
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

TEST_F(LogicClockTest, NextTickFallsDueAWholePeriodAfterTheLastBoundary) {
    logic_clock_start(60);
    const uint64_t start = fake_now;
    EXPECT_EQ(logic_clock_next_due(), start + 10);
    fake_now += 15;
    logic_clock_now();
    EXPECT_EQ(logic_clock_next_due(), start + 20) << "the half period read counts towards it";
}

TEST_F(LogicClockTest, CountersDoNotWrapAfterYearsOfRunning) {
    fake_now = 1ull << 62; // a clock far into its range
    logic_clock_start(60);
    // 500 days of ticks, read once a day: past 2^31 ticks (about 414 days).
    const int64_t per_day = 60LL * 60 * 60 * 24;
    for (int day = 1; day <= 500; day++) {
        fake_now += 86400ull * 600;
        logic_clock.ticks_done = logic_clock_now() - 1;
        ASSERT_EQ(logic_clock_now(), per_day * day) << "day " << day;
        ASSERT_EQ(logic_clock_now() - logic_clock.ticks_done, 1) << "day " << day;
    }
    EXPECT_GT(logic_clock_now(), (int64_t)INT32_MAX);
    logic_clock_resync();
    EXPECT_EQ(logic_clock.ticks_done, per_day * 500);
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

TEST_F(LogicClockTest, WakingAfterAnIdleSleepRunsOneTickNotTheSleptOnes) {
    logic_clock_start(60);
    const uint64_t start = fake_now;
    fake_now += 6003; // ten seconds asleep, and a little into a period
    logic_clock_wake();
    EXPECT_EQ(logic_clock_now() - logic_clock.ticks_done, 1);
    logic_clock.ticks_done++;
    EXPECT_EQ(logic_clock_next_due(), start + 6010) << "the period boundaries stay where they were";
    fake_now = start + 6010;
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

TEST(RetraceSleep, ThreeFifthsOfTheInterval) {
    struct Row {
        uint64_t period, sleep; // nanoseconds
    };
    // Displays at 60, 75, 100 and 120 Hz, and one whose retrace returns at once.
    const Row rows[] = {
        {16666666, 9999999}, {13333333, 7999999}, {10000000, 6000000}, {8333333, 4999999}, {0, 0}};
    for (const Row &r : rows)
        EXPECT_EQ(retrace_sleep(r.period), r.sleep) << r.period;
}

// A fake monotonic clock: sleeps move it to their deadline at once, and the
// fake display's retrace falls on every multiple of retrace_period.
uint64_t pacer_now_ns = 0;
uint64_t retrace_period = 0;
std::vector<uint64_t> sleeps; // deadlines asked for
int yields = 0;
int retraces = 0;

uint64_t fake_pacer_now(void) {
    return pacer_now_ns;
}
void fake_sleep_until(uint64_t deadline) {
    sleeps.push_back(deadline);
    if (deadline > pacer_now_ns)
        pacer_now_ns = deadline;
}
void count_yield(void) {
    yields++;
}
void fake_retrace(void) {
    retraces++;
    if (retrace_period)
        pacer_now_ns = (pacer_now_ns / retrace_period + 1) * retrace_period;
}

class PacerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = frame_pacer;
        frame_pacer.now = fake_pacer_now;
        frame_pacer.sleep_until = fake_sleep_until;
        frame_pacer.yield = count_yield;
        frame_pacer.retrace_wait = fake_retrace;
        frame_pacer.running = 0;
        pacer_now_ns = 5000000000ull;
        retrace_period = 0;
        sleeps.clear();
        yields = retraces = 0;
    }
    void TearDown() override {
        frame_pacer = saved;
    }
    // Starts the pacer as start-up does, for a display with or without a retrace.
    void start(int real_retrace) {
        frame_pacer_start();
        frame_pacer.retrace_real = real_retrace;
    }
    FramePacer saved;
};

TEST_F(PacerTest, BeforeStartEveryWaitOnlyYields) {
    pacer_wait(10);
    wait_for_retrace();
    pacer_sleep_until(pacer_now_ns + 1000000);
    pacer_wait(0);
    pacer_wait(-3);
    EXPECT_EQ(yields, 5);
    measure_retrace();
    EXPECT_EQ(retraces, 0);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PacerTest, WaitsSleepOnTheClockWithoutAnyTimer) {
    start(0);
    const uint64_t t0 = pacer_now_ns;
    pacer_wait(10);
    pacer_sleep_until(t0 + 25000000);
    pacer_wait(0); // no sleep, a yield
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0], t0 + 10000000);
    EXPECT_EQ(sleeps[1], t0 + 25000000);
    EXPECT_EQ(yields, 1);
}

TEST_F(PacerTest, WithoutARealRetraceFramesAreNotHeldBack) {
    start(0);
    retrace_period = 14285714; // what a timer imitation would count
    measure_retrace();
    const uint64_t t0 = pacer_now_ns;
    for (int i = 0; i < 3; i++)
        wait_for_retrace();
    EXPECT_EQ(retraces, 0);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(pacer_now_ns, t0);
}

TEST_F(PacerTest, RealRetraceIsMeasuredAndSleptThroughBeforeEachFrame) {
    start(1);
    retrace_period = 16666666; // 60 Hz
    measure_retrace();
    EXPECT_EQ(retraces, 1 + RETRACE_SAMPLES);
    EXPECT_EQ(frame_pacer.retrace_period, retrace_period);
    EXPECT_TRUE(sleeps.empty()) << "nothing to sleep before the measurement";

    for (int frame = 0; frame < 3; frame++) {
        const uint64_t last = pacer_now_ns; // on a retrace
        retraces = 0;
        wait_for_retrace();
        ASSERT_EQ(sleeps.size(), (size_t)frame + 1);
        EXPECT_EQ(sleeps.back(), last + retrace_period * 3 / 5);
        EXPECT_EQ(retraces, 1) << "then the retrace wait";
        EXPECT_EQ(pacer_now_ns, last + retrace_period) << "one frame per retrace";
    }
}

TEST_F(PacerTest, RetraceThatReturnsAtOnceMeansNoSleep) {
    start(1);
    retrace_period = 0;
    measure_retrace();
    EXPECT_EQ(frame_pacer.retrace_period, 0u);
    wait_for_retrace();
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(retraces, 2 + RETRACE_SAMPLES);
}

} // namespace
