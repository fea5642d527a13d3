// The program's own loop until the toolkit module has one (event_loop.h): a few timeouts on
// the monotonic clock, the connections it reads, and the checks before each wait.
#include "linux_common/event_loop.h"

#include <poll.h>
#include <time.h>

enum { most_timeouts = 16, most_fds = 4, most_checks = 4 };

struct timeout_entry {
    double due;  // on the monotonic clock, in seconds
    ui_call call;
    void *data;
};
struct fd_entry {
    int fd;
    ui_fd_call call;
    void *data;
};
struct check_entry {
    ui_call call;
    void *data;
};

static const ui_module *fltk_loop;
static timeout_entry timeouts[most_timeouts];
static int timeout_count;
static fd_entry fds[most_fds];
static int fd_count;
static check_entry checks[most_checks];
static int check_count;
static double running_due = -1;  // while a timeout's call runs: when it was due

static double now_seconds(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static void add_due(double due, ui_call call, void *data)
{
    if (timeout_count < most_timeouts)
        timeouts[timeout_count++] = {due, call, data};
}

void loop_add_timeout(double seconds, ui_call call, void *data)
{
    if (fltk_loop)
        fltk_loop->add_timeout(seconds, call, data);
    else
        add_due(now_seconds() + seconds, call, data);
}

void loop_repeat_timeout(double seconds, ui_call call, void *data)
{
    if (fltk_loop) {
        fltk_loop->repeat_timeout(seconds, call, data);
        return;
    }
    double now = now_seconds();
    double due = running_due < 0 || now - running_due >= seconds ? now + seconds
                                                                  : running_due + seconds;
    add_due(due, call, data);
}

void loop_remove_timeout(ui_call call, void *data)
{
    if (fltk_loop) {
        fltk_loop->remove_timeout(call, data);
        return;
    }
    int kept = 0;
    for (int i = 0; i < timeout_count; i++)
        if (timeouts[i].call != call || (data && timeouts[i].data != data))
            timeouts[kept++] = timeouts[i];
    timeout_count = kept;
}

void loop_add_fd(int fd, ui_fd_call call, void *data)
{
    if (fltk_loop) {
        fltk_loop->add_fd(fd, call, data);
        return;
    }
    loop_remove_fd(fd);
    if (fd_count < most_fds)
        fds[fd_count++] = {fd, call, data};
}

void loop_remove_fd(int fd)
{
    if (fltk_loop) {
        fltk_loop->remove_fd(fd);
        return;
    }
    int kept = 0;
    for (int i = 0; i < fd_count; i++)
        if (fds[i].fd != fd)
            fds[kept++] = fds[i];
    fd_count = kept;
}

void loop_add_check(ui_call call, void *data)
{
    if (fltk_loop)
        fltk_loop->add_check(call, data);
    else if (check_count < most_checks)
        checks[check_count++] = {call, data};
}

void loop_remove_check(ui_call call, void *data)
{
    if (fltk_loop) {
        fltk_loop->remove_check(call, data);
        return;
    }
    int kept = 0;
    for (int i = 0; i < check_count; i++)
        if (checks[i].call != call || checks[i].data != data)
            checks[kept++] = checks[i];
    check_count = kept;
}

// The earliest due timeout taken out of the list, if it is due by `now`.
static int take_due(double now, timeout_entry *taken)
{
    int earliest = -1;
    for (int i = 0; i < timeout_count; i++)
        if (timeouts[i].due <= now && (earliest < 0 || timeouts[i].due < timeouts[earliest].due))
            earliest = i;
    if (earliest < 0)
        return 0;
    *taken = timeouts[earliest];
    for (int i = earliest + 1; i < timeout_count; i++)
        timeouts[i - 1] = timeouts[i];
    timeout_count--;
    return 1;
}

void loop_wait(void)
{
    if (fltk_loop) {
        fltk_loop->wait(1e20);
        return;
    }
    // Each call may hand the loop to the fltk_loop (a menu, a box): then the rest is FLTK's.
    for (int i = 0; i < check_count && !fltk_loop; i++)
        checks[i].call(checks[i].data);
    if (fltk_loop)
        return;
    double now = now_seconds();
    int wait_ms = -1;
    for (int i = 0; i < timeout_count; i++) {
        double left = timeouts[i].due - now;
        int ms = left <= 0 ? 0 : (int)(left * 1000 + 0.999);
        if (wait_ms < 0 || ms < wait_ms)
            wait_ms = ms;
    }
    pollfd polled[most_fds];
    int polled_count = fd_count;
    for (int i = 0; i < polled_count; i++)
        polled[i] = {fds[i].fd, POLLIN, 0};
    if (poll(polled, polled_count, wait_ms) > 0) {
        for (int i = 0; i < polled_count && !fltk_loop; i++) {
            if (!polled[i].revents)
                continue;
            // Looked up again: an earlier call may have removed it.
            for (int k = 0; k < fd_count; k++)
                if (fds[k].fd == polled[i].fd) {
                    fds[k].call(fds[k].fd, fds[k].data);
                    break;
                }
        }
    }
    // Only what was due as the wait ended: a call added meanwhile for 0 s waits a turn.
    now = now_seconds();
    timeout_entry due;
    while (!fltk_loop && take_due(now, &due)) {
        running_due = due.due;
        due.call(due.data);
        running_due = -1;
    }
}

void loop_hand_to_toolkit(const ui_module *module)
{
    if (fltk_loop || !module)
        return;
    double now = now_seconds();
    for (int i = 0; i < timeout_count; i++) {
        double left = timeouts[i].due - now;
        module->add_timeout(left > 0 ? left : 0.0, timeouts[i].call, timeouts[i].data);
    }
    for (int i = 0; i < fd_count; i++)
        module->add_fd(fds[i].fd, fds[i].call, fds[i].data);
    for (int i = 0; i < check_count; i++)
        module->add_check(checks[i].call, checks[i].data);
    timeout_count = fd_count = check_count = 0;
    fltk_loop = module;
}
