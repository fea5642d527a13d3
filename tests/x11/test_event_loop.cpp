// The Linux programs' own loop (linux_common/event_loop) on a clock of the test's own: this
// file's poll() and monotonic clock stand in for the system's, so that a wait moves the
// clock by exactly the time the loop asked for and a call's work by what the test says.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "linux_common/event_loop.h"

static long long clock_ns = 1000000000000LL;  // the monotonic clock, from 1000 s
static long long late_ns;                       // how much later than asked a wait ends
static std::vector<int> waits;                  // each poll's timeout, in ms

extern "C" int clock_gettime(clockid_t clock, struct timespec *now)
{
    if (clock != CLOCK_MONOTONIC)
        return (int)syscall(SYS_clock_gettime, clock, now);
    now->tv_sec = (time_t)(clock_ns / 1000000000);
    now->tv_nsec = (long)(clock_ns % 1000000000);
    return 0;
}

// Nothing to read ever comes: the wait lasts its whole timeout, and on a busy machine a
// little more.
extern "C" int poll(struct pollfd *, nfds_t, int timeout)
{
    waits.push_back(timeout);
    if (timeout > 0)
        clock_ns += (long long)timeout * 1000000 + late_ns;
    return 0;
}

static double seconds_now(void) { return clock_ns / 1e9; }

static void count_call(void *data) { ++*(int *)data; }

// 10.5 ms ahead: a wait cut to 10 ms would wake before it is due and then turn with waits
// of 0 ms until it is.
TEST(EventLoop, AWaitLastsUntilTheTimeoutIsDue)
{
    int calls = 0;
    loop_add_timeout(0.0105, count_call, &calls);
    waits.clear();
    for (int turn = 0; turn < 5 && calls == 0; turn++)
        loop_wait();
    EXPECT_EQ(1, calls);
    EXPECT_EQ(std::vector<int>{11}, waits);
}

struct ticker {
    double period, work;  // seconds
    size_t busy_ticks;    // how many calls do the work
    std::vector<double> at;  // when each call ran
};

// As the programs' tick does: the next one asked for first, then the call's work.
static void tick(void *data)
{
    ticker *t = (ticker *)data;
    t->at.push_back(seconds_now());
    loop_repeat_timeout(t->period, tick, t);
    if (t->at.size() <= t->busy_ticks)
        clock_ns += (long long)(t->work * 1e9);
}

static void run_ticks(ticker *t, size_t count)
{
    loop_add_timeout(t->period, tick, t);
    for (int turn = 0; turn < 200 && t->at.size() < count; turn++)
        loop_wait();
    loop_remove_timeout(tick, t);
    ASSERT_EQ(count, t->at.size());
}

// A repeat counts from when the call was due, not from when it ran: on a busy machine that
// wakes each wait 5 ms late, the ticks stay 5 ms behind their 20 ms steps, no further.
TEST(EventLoop, ARepeatKeepsItsCadenceUnderLoad)
{
    ticker t = {0.020, 0.0, 0, {}};
    double start = seconds_now();
    late_ns = 5000000;
    run_ticks(&t, 10);
    late_ns = 0;
    for (size_t k = 0; k < t.at.size(); k++)
        EXPECT_NEAR(start + (double)(k + 1) * t.period + 0.005, t.at[k], 0.0015) << "tick " << k;
}

// Work longer than the period runs each tick late; once late by a whole period the next
// counts from then. So when the work stops the ticks go on at their period, without
// running the ones missed back to back to catch up.
TEST(EventLoop, ARepeatLateByAWholePeriodStartsAgainFromNow)
{
    ticker t = {0.020, 0.025, 20, {}};
    run_ticks(&t, 30);
    int hurried = 0;
    for (size_t k = t.busy_ticks + 1; k < t.at.size(); k++)
        hurried += t.at[k] - t.at[k - 1] < t.period - 0.0015;
    EXPECT_LE(hurried, 1) << "ticks after the work stopped that came before their period";
}
