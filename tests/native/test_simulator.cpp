// The command-line simulator, run as a user runs it: bad arguments end with code 2 and one
// line on standard error, a seed repeats a run, and its lines are the engine's own states.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviour/pet_state.h"
#include "behaviour/tick.h"
#include "test_tick_script.h"

// The simulator is built into the same directory as this test program.
static std::string simulator_path(void)
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "moony-paws-sim";
    self[n] = '\0';
    std::string path(self);
    return path.substr(0, path.rfind('/') + 1) + "moony-paws-sim";
}

static std::string read_text(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct sim_run {
    int exit_code;
    std::string out, err;
};

// Arguments are passed single-quoted; none of ours holds a quote.
static sim_run run_simulator(const std::vector<std::string> &arguments)
{
    // Named by process: CTest runs the cases of this suite in parallel processes.
    std::string base = ::testing::TempDir() + "moony_sim_" + std::to_string(getpid());
    std::string out_path = base + ".out", err_path = base + ".err";
    std::string command = "'" + simulator_path() + "'";
    for (const std::string &argument : arguments)
        command += " '" + argument + "'";
    command += " >'" + out_path + "' 2>'" + err_path + "'";
    int status = system(command.c_str());
    sim_run run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_text(out_path);
    run.err = read_text(err_path);
    remove(out_path.c_str());
    remove(err_path.c_str());
    return run;
}

static int count_lines(const std::string &text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class Simulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(simulator_path().c_str(), X_OK) != 0)
            FAIL() << "simulator not built at " << simulator_path();
    }
};

TEST_F(Simulator, BadArgumentsExitWithTwoAndOneLine)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", ""},
        {"--ticks", "1.5"},
        {"--ticks", "-3"},
        {"--ticks", "+3"},
        {"--ticks"},
        {"--screen", "41x768"},
        {"--screen", "1024x41"},
        {"--screen", "1024"},
        {"--screen", "1024x768x2"},
        {"--screen", "99999999999x768"},
        {"--margins", "0,0,0"},
        {"--margins", "0,0,0,0,0"},
        {"--margins", "0,-1,0,0"},
        {"--margins", "0,500,0,483"},
        {"--margins", "727,0,0,0"},
        {"--margins", "0,0,0,2147483647"},
        {"--screen", "42x42", "--margins", "0,1,0,0"},
        {"--bogus"},
        {"ticks", "5"},
    };
    for (const auto &arguments : cases) {
        std::string shown;
        for (const std::string &argument : arguments)
            shown += argument + " ";
        sim_run run = run_simulator(arguments);
        EXPECT_EQ(2, run.exit_code) << shown;
        EXPECT_EQ(1, count_lines(run.err)) << shown << "\nstderr: " << run.err;
        EXPECT_EQ("", run.out) << shown;
    }
}

TEST_F(Simulator, HelpDescribesTheOptions)
{
    sim_run run = run_simulator({"--help"});
    EXPECT_EQ(0, run.exit_code);
    for (const char *option : {"--seed", "--screen", "--margins", "--ticks", "Exit", "42x42"})
        EXPECT_NE(std::string::npos, run.out.find(option)) << option << " in:\n" << run.out;
}

TEST_F(Simulator, SameSeedSameLife)
{
    std::vector<std::string> arguments = {"--seed", "4242", "--ticks", "3000", "--margins", "5,10,15,20"};
    sim_run first = run_simulator(arguments);
    sim_run second = run_simulator(arguments);
    ASSERT_EQ(0, first.exit_code) << first.err;
    EXPECT_EQ(3001, count_lines(first.out)) << "tick 0 and 3000 ticks";
    EXPECT_EQ(first.out, second.out);
    arguments[1] = "4243";
    EXPECT_NE(first.out, run_simulator(arguments).out) << "another seed, another life";
}

TEST_F(Simulator, LinesAreTheEngineStates)
{
    const uint32_t seed = 777;
    const int ticks = 500;
    sim_run run = run_simulator({"--seed", "777", "--ticks", "500", "--screen", "800x600",
                                 "--margins", "10,20,30,40"});
    ASSERT_EQ(0, run.exit_code) << run.err;

    ASSERT_EQ(1, start_engine(nullptr, engine_setup{800, 600, 10, 20, 30, 40}, seed));
    std::string expected;
    char line[128];
    for (int tick = 0; tick <= ticks; tick++) {
        if (tick > 0)
            pet_tick();
        snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d\n", tick, pet_state->current_action + 1,
                 pet_state->frame_index, pet_state->facing, pet_state->x, pet_state->y, pet_state->draw_image,
                 pet_state->draw_mirrored);
        expected += line;
    }
    stop_engine();
    EXPECT_EQ(expected, run.out);
}

TEST_F(Simulator, DefaultsAndPinnedPositions)
{
    sim_run defaults = run_simulator({"--seed", "9"});
    EXPECT_EQ(0, defaults.exit_code) << defaults.err;
    EXPECT_EQ(101, count_lines(defaults.out)) << "100 ticks by default";

    struct {
        std::vector<std::string> arguments;
        int x, y;  // -1: free on that axis
    } cases[] = {
        {{"--seed", "1", "--ticks", "2000", "--screen", "42x42"}, 0, 0},
        {{"--seed", "1", "--ticks", "2000", "--margins", "0,500,0,482"}, 500, -1},
        {{"--seed", "1", "--ticks", "2000", "--margins", "300,0,426,0"}, -1, 300},
    };
    for (const auto &c : cases) {
        sim_run run = run_simulator(c.arguments);
        ASSERT_EQ(0, run.exit_code) << run.err;
        std::istringstream lines(run.out);
        long tick, action, frame, facing, x, y, image, mirrored;
        int count = 0;
        while (lines >> tick >> action >> frame >> facing >> x >> y >> image >> mirrored) {
            if (c.x >= 0) {
                ASSERT_EQ(c.x, x) << "tick " << tick;
            }
            if (c.y >= 0) {
                ASSERT_EQ(c.y, y) << "tick " << tick;
            }
            count++;
        }
        EXPECT_EQ(2001, count);
    }
}
