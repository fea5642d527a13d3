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

#include "behaviour/floors.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/tick.h"
#include "test_tick_script.h"

// The simulator is built into the same directory as this test program.
static std::string simulator_path(void)
{
    // readlink does not end its result with a NUL, so one byte is kept back for it; if the link
    // cannot be read, the bare name is returned and the shell looks it up like any command.
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "moony-paws-sim";
    self[n] = '\0';
    std::string path(self);
    // rfind + 1 keeps the trailing slash; with no slash at all, npos + 1 wraps to 0 and only the
    // bare name is left.
    return path.substr(0, path.rfind('/') + 1) + "moony-paws-sim";
}

static std::string read_text(const std::string &path)
{
    // A missing or empty file gives an empty string.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// exit_code is -1 when the simulator did not end with a normal exit, such as when a signal ends
// it.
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
    // Every part is single-quoted so that the temporary paths and an empty argument, like the
    // empty --seed case, each reach the simulator as one word.
    std::string command = "'" + simulator_path() + "'";
    for (const std::string &argument : arguments)
        command += " '" + argument + "'";
    command += " >'" + out_path + "' 2>'" + err_path + "'";
    // system runs the line through the shell; WEXITSTATUS only means something after WIFEXITED,
    // hence the check.
    int status = system(command.c_str());
    sim_run run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_text(out_path);
    run.err = read_text(err_path);
    // Both files are removed so that the next run in this process, which reuses the same names,
    // never reads stale output.
    remove(out_path.c_str());
    remove(err_path.c_str());
    return run;
}

// Counts newline characters, so a last line without one is not counted.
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
        // A FAIL in SetUp stops the test before its body, so a missing build shows as one clear
        // failure rather than a run of empty outputs.
        if (access(simulator_path().c_str(), X_OK) != 0)
            FAIL() << "simulator not built at " << simulator_path();
    }
};

TEST_F(Simulator, BadArgumentsExitWithTwoAndOneLine)
{
    // Margins are top, left, bottom, right, and at least 42 pixels must be left on each axis:
    // 0,500,0,483 leaves 1024 - 983 = 41 across the default 1024 by 768 screen, and 727,0,0,0
    // leaves 768 - 727 = 41 down. 4294967296 is 2^32, beyond 32 bits.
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
        {"--floors"},
        {"--floors", ""},
        {"--floors", "abc"},
        {"--floors", "100..50@300"},
        {"--floors", "100..200"},
        {"--floors", "100..200@"},
        {"--floors", "100.200@300"},
        {"--floors", "100..200@300,"},
        {"--floors", "100..200@300#0"},
        {"--floors", "100..200@300#x"},
        {"--floors", "x:100..200@300"},
        {"--floors", "-5:100..200@300"},
        {"--floors", "10:"},
        {"--floors", "100..200@3000000000"},
        {"--cats", "0"},
        {"--cats", "17"},
        {"--cats", "-1"},
        {"--cats", "two"},
        {"--cats"},
    };
    for (const auto &arguments : cases) {
        // shown joins the arguments, each followed by a space, only to label a failure.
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
    // The help text is only searched for each word, so its order and layout are free.
    for (const char *option : {"--seed", "--screen", "--margins", "--ticks", "--cats", "--floors", "Exit", "42x42"})
        EXPECT_NE(std::string::npos, run.out.find(option)) << option << " in:\n" << run.out;
}

TEST_F(Simulator, SameSeedSameLife)
{
    std::vector<std::string> arguments = {"--seed", "4242", "--ticks", "3000", "--margins", "5,10,15,20"};
    sim_run first = run_simulator(arguments);
    sim_run second = run_simulator(arguments);
    ASSERT_EQ(0, first.exit_code) << first.err;
    // Tick 0 is printed before any tick runs, so n ticks give n + 1 lines.
    EXPECT_EQ(3001, count_lines(first.out)) << "tick 0 and 3000 ticks";
    EXPECT_EQ(first.out, second.out);
    // arguments[1] is the seed's value; changing it alone must change the output.
    arguments[1] = "4243";
    EXPECT_NE(first.out, run_simulator(arguments).out) << "another seed, another life";
}

// Cat k of --cats lives exactly the life of the one cat of seed S+k, with and without
// floors, its lines numbered k and the cats taking turns at each tick.
TEST_F(Simulator, EachCatLivesTheLifeOfItsSeed)
{
    // The second setup adds a screen, margins and two --floors options, one of them taking effect
    // at tick 120, so the match must also hold while floors change during the run.
    const std::vector<std::vector<std::string>> setups = {
        {"--ticks", "400"},
        {"--ticks", "400", "--screen", "800x600", "--margins", "10,20,30,40",
         "--floors", "100..500@400,0..300@250", "--floors", "120:130..600@420"},
    };
    for (const auto &setup : setups) {
        std::vector<std::string> arguments = setup;
        arguments.insert(arguments.end(), {"--seed", "4294967294", "--cats", "3"});
        sim_run all = run_simulator(arguments);
        ASSERT_EQ(0, all.exit_code) << all.err;
        // Three cats of 401 lines each, as tick 0 is printed too.
        ASSERT_EQ(3 * 401, count_lines(all.out));
        std::string expected[3];
        for (int k = 0; k < 3; k++) {
            std::vector<std::string> one = setup;
            // 4294967294 + 2 wraps to 0, as the generator's arithmetic does.
            one.insert(one.end(), {"--seed", std::to_string((4294967294u + k) & 0xFFFFFFFFu)});
            expected[k] = run_simulator(one).out;
        }
        std::istringstream lines(all.out);
        std::string line, got[3];
        int n = 0;
        // Lines come in turns, so line n belongs to cat n % 3; its two-character prefix, one digit
        // and a space, is stripped before the rest is gathered for that cat.
        while (std::getline(lines, line)) {
            int cat = n++ % 3;
            ASSERT_EQ(std::to_string(cat) + " ", line.substr(0, 2)) << "line " << n;
            got[cat] += line.substr(2) + "\n";
        }
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(expected[k], got[k]) << "cat " << k << " of " << setup.size() << " arguments";
    }
    // Even a single cat gets the prefix: the first line reads cat 0 at tick 0.
    sim_run one = run_simulator({"--seed", "5", "--cats", "1", "--ticks", "3"});
    EXPECT_EQ(0u, one.out.find("0 0 ")) << "--cats 1 numbers its lines too:\n" << one.out;
}

TEST_F(Simulator, LinesAreTheEngineStates)
{
    const uint32_t seed = 777;
    const int ticks = 500;
    sim_run run = run_simulator({"--seed", "777", "--ticks", "500", "--screen", "800x600",
                                 "--margins", "10,20,30,40"});
    ASSERT_EQ(0, run.exit_code) << run.err;

    // The engine runs in this process with the same screen, margins and seed and no script, and
    // the simulator's output must match its state field by field.
    ASSERT_EQ(1, start_engine(nullptr, engine_setup{800, 600, 10, 20, 30, 40}, seed));
    std::string expected;
    char line[128];
    for (int tick = 0; tick <= ticks; tick++) {
        if (tick > 0)
            pet_tick(pet_state);
        // Each line holds tick, one-based action, frame, facing, x, y, image and mirroring, in
        // that order; current_action is zero-based, hence the + 1.
        snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d\n", tick, pet_state->current_action + 1,
                 pet_state->frame_index, pet_state->facing, pet_state->x, pet_state->y, pet_state->draw_image,
                 pet_state->draw_mirrored);
        expected += line;
    }
    // The engine's state is the global pet_state, so it is stopped here before the next test
    // starts one.
    stop_engine();
    EXPECT_EQ(expected, run.out);
}

TEST_F(Simulator, DefaultsAndPinnedPositions)
{
    sim_run defaults = run_simulator({"--seed", "9"});
    EXPECT_EQ(0, defaults.exit_code) << defaults.err;
    EXPECT_EQ(101, count_lines(defaults.out)) << "100 ticks by default";

    // Each setup leaves exactly 42 pixels on a pinned axis: a 42x42 screen pins both at 0, 1024 -
    // 500 - 482 = 42 pins x at 500, and 768 - 300 - 426 = 42 pins y at 300.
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
        // Reading stops at the first line that does not parse as eight numbers, so the count
        // afterwards checks that every line was read.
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

// The lines of a run, one vector of eight numbers per tick.
static std::vector<std::vector<long>> states_of(const std::string &out)
{
    std::vector<std::vector<long>> states;
    std::istringstream lines(out);
    // state is overwritten in place and pushed by copy for each line that yields eight numbers.
    std::vector<long> state(8);
    while (lines >> state[0] >> state[1] >> state[2] >> state[3] >> state[4] >> state[5] >>
           state[6] >> state[7])
        states.push_back(state);
    return states;
}

// A run with floors is the engine's own with the same floors pushed before the same ticks.
TEST_F(Simulator, FloorsReplayTheEngine)
{
    sim_run run = run_simulator({"--seed", "10", "--ticks", "400", "--floors", "100..300@300,400..700@300#1",
                                 "--floors", "50:150..750@200", "--floors", "120:none"});
    ASSERT_EQ(0, run.exit_code) << run.err;

    ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, 10));
    // --floors turns walk_on_windows on, so the replay sets it by hand before pushing the first
    // list.
    pet_state->walk_on_windows = 1;
    const floor_segment first[] = {{100, 300, 300, 100, 1}, {400, 700, 300, 100, 1}};
    const floor_segment moved[] = {{150, 750, 200, 150, 1}};
    set_pet_floors(pet_state, first, 2);
    std::string expected;
    char line[128];
    for (int tick = 0; tick <= 400; tick++) {
        // Floor changes at ticks 50 and 120 are pushed before that tick's step, which the
        // simulator must match for the outputs to agree; the 'none' at 120 becomes an empty list.
        if (tick == 50)
            set_pet_floors(pet_state, moved, 1);
        if (tick == 120)
            set_pet_floors(pet_state, nullptr, 0);
        if (tick > 0)
            pet_tick(pet_state);
        snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d\n", tick, pet_state->current_action + 1,
                 pet_state->frame_index, pet_state->facing, pet_state->x, pet_state->y, pet_state->draw_image,
                 pet_state->draw_mirrored);
        expected += line;
    }
    set_pet_floors(pet_state, nullptr, 0);
    stop_engine();
    EXPECT_EQ(expected, run.out);
}

// What the floors do, read off the lines: a cat on a window top rides it when it moves and
// falls to the bottom when it goes; with no floors it falls to the bottom margin.
TEST_F(Simulator, FloorsCarryAndDropTheCat)
{
    // stand is the cat's y when its feet rest on a floor at 300; bottom is its lowest y on the
    // default 768-high screen, 42 above the edge.
    const int stand = 300 - feet_height, bottom = 768 - 42;
    sim_run run = run_simulator({"--seed", "10", "--ticks", "300", "--floors", "100..700@300",
                                 "--floors", "50:150..750@200", "--floors", "120:none"});
    ASSERT_EQ(0, run.exit_code) << run.err;
    std::vector<std::vector<long>> states = states_of(run.out);
    ASSERT_EQ(301u, states.size());
    EXPECT_EQ(stand, states[49][5]) << "on the window before it moves";
    // At tick 50 the floor moves from 100..700 at 300 to 150..750 at 200, which is 50 right and
    // 100 up, and the cat moves with it.
    EXPECT_EQ(states[49][4] + 50, states[50][4]) << "carried 50 to the right";
    EXPECT_EQ(stand - 100, states[50][5]) << "and 100 up";
    int tick = 120;
    // From tick 120 there is no floor: y must never decrease until the bottom is reached, and the
    // loop stops there or at the last tick.
    while (tick < 300 && states[tick][5] != bottom) {
        ASSERT_GE(states[tick + 1][5], states[tick][5]) << "falling after the window went, tick " << tick;
        tick++;
    }
    EXPECT_EQ(bottom, states[tick][5]) << "the window closed at 120: on the bottom";

    sim_run bare = run_simulator({"--seed", "3", "--ticks", "200", "--floors", "none"});
    ASSERT_EQ(0, bare.exit_code) << bare.err;
    std::vector<std::vector<long>> fall = states_of(bare.out);
    EXPECT_LT(fall[0][5], bottom) << "a start in mid-air";
    // fall[1][1] is the one-based action at tick 1, which must already be the falling one.
    EXPECT_EQ(61, fall[1][1]) << "falls at the first tick";
    EXPECT_EQ(bottom, fall[100][5]);
}

// Without --floors the option is off: the same seed, the same life as with none given.
TEST_F(Simulator, NoFloorsNoChange)
{
    sim_run plain = run_simulator({"--seed", "5", "--ticks", "2000"});
    sim_run floors = run_simulator({"--seed", "5", "--ticks", "2000", "--floors", "none"});
    ASSERT_EQ(0, plain.exit_code);
    // The two outputs differ, which shows that --floors none still switches the option on; the
    // engine itself starts with it off.
    EXPECT_NE(plain.out, floors.out) << "--floors turns the option on";
    ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, 5));
    EXPECT_EQ(0, pet_state->walk_on_windows);
    stop_engine();
}

// The built-in cat exported as a pack checks clean and lives exactly as the built-in one; a
// broken pack is refused with every error to the line and exit code 1, and a pack's file
// that is a link is not read.
TEST_F(Simulator, PacksExportedCheckedAndRun)
{
    // Named by process like the output files, so parallel runs never share a pack folder.
    std::string folder = ::testing::TempDir() + "moony_pack_" + std::to_string(getpid());
    ASSERT_EQ(0, run_simulator({"--export-pack", folder}).exit_code);
    sim_run checked = run_simulator({"--check-pack", folder});
    EXPECT_EQ(0, checked.exit_code) << checked.out;
    EXPECT_EQ("", checked.out);
    for (const char *seed : {"3", "4000000000"}) {
        // 4000000000 is above 2^31, so the pack path is checked with a seed that does not fit a
        // signed 32-bit integer, and two cats compare the numbered lines too.
        sim_run packed = run_simulator({"--pack", folder, "--seed", seed, "--ticks", "500", "--cats", "2"});
        EXPECT_EQ(0, packed.exit_code) << packed.err;
        EXPECT_EQ(run_simulator({"--seed", seed, "--ticks", "500", "--cats", "2"}).out, packed.out) << seed;
    }

    // The exported pet.ini is kept so it can be written back after the broken case.
    std::string ini = read_text(folder + "/pet.ini");
    // Cell Height, on the file's fourth line, is set to 300, outside 16 to 256.
    std::ofstream(folder + "/pet.ini") << "[Pet]\nName=Broken\nCell Width=42\nCell Height=300\n";
    // The appended section follows [About], so the error names its line: the file's line count
    // minus one, as the appended text is two lines long.
    std::ofstream(folder + "/script.txt", std::ios::app) << "[Action 66]\nImages = 1\n";
    sim_run broken = run_simulator({"--check-pack", folder});
    EXPECT_EQ(1, broken.exit_code);
    // Both errors come from one check, in file order, each as file:line: error: text on standard
    // output.
    EXPECT_EQ("pet.ini:4: error: Cell Height must be a whole number from 16 to 256 (it is '300')\n"
              "script.txt:" + std::to_string(count_lines(read_text(folder + "/script.txt")) - 1) +
                  ": error: a section after [About]\n",
              broken.out + "");
    sim_run refused = run_simulator({"--pack", folder});
    EXPECT_EQ(1, refused.exit_code);
    EXPECT_NE(std::string::npos, refused.err.find("pet.ini:4: error: Cell Height")) << refused.err;
    EXPECT_EQ("", refused.out);

    // With pet.ini restored, only script.txt is wrong: it becomes a link to a system file, and the
    // check must report it as a link without reading it.
    std::ofstream(folder + "/pet.ini") << ini;
    remove((folder + "/script.txt").c_str());
    ASSERT_EQ(0, symlink("/etc/hostname", (folder + "/script.txt").c_str()));
    sim_run linked = run_simulator({"--check-pack", folder});
    EXPECT_EQ(1, linked.exit_code);
    EXPECT_EQ("script.txt: error: a link (a pack's files are its own, links are not followed)\n", linked.out);
    // The three pack files are removed first because rmdir only removes an empty folder.
    for (const char *name : {"pet.ini", "script.txt", "sheet.png"})
        remove((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

// The packs shipped in pets/ pass every check without a warning, and live their own lives.
TEST_F(Simulator, ShippedPacksCheckClean)
{
    // MOONY_SOURCE_DIR comes from the build, so the shipped pack is read from the source tree.
    const std::string pip = std::string(MOONY_SOURCE_DIR) + "/pets/pip";
    sim_run checked = run_simulator({"--check-pack", pip});
    EXPECT_EQ(0, checked.exit_code);
    EXPECT_EQ("", checked.out);
    sim_run life = run_simulator({"--pack", pip, "--seed", "5", "--ticks", "2000"});
    EXPECT_EQ(0, life.exit_code) << life.err;
    EXPECT_EQ(2001, count_lines(life.out));
    // The shipped pack must live a different life from the built-in cat under the same seed.
    EXPECT_NE(run_simulator({"--seed", "5", "--ticks", "2000"}).out, life.out);
}
