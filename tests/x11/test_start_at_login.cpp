// Starting at login on Linux: the Exec value a program path becomes, and the autostart
// entry written, read back and removed in a config folder of the test's own.
#include <gtest/gtest.h>

#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "behaviour/platform.h"
#include "linux_common/start_at_login.h"

// Messages the code under test reports are dropped; these tests judge it only by return values and
// the files left behind.
void platform_message(const char *, int) {}

TEST(AutostartExec, PathsAreQuotedAndEscapedAsDesktopEntriesWant)
{
    static const struct {
        const char *program;
        const char *exec;  // as written in the file; none: refused
    } cases[] = {
        {"/usr/bin/moony-paws", "/usr/bin/moony-paws"},
        {"/opt/cat_1.0/moony-paws+x=y,z", "/opt/cat_1.0/moony-paws+x=y,z"},  // nothing reserved
        {"/home/ann/my cats/moony-paws", "\"/home/ann/my cats/moony-paws\""},
        {"/home/ann/100%/moony-paws", "/home/ann/100%%/moony-paws"},  // no field code
        {"/a b/100%", "\"/a b/100%%\""},
        {"/tmp/it's", "\"/tmp/it's\""},
        {"/tmp/$HOME", "\"/tmp/\\\\$HOME\""},    // \$ for the quoting, its \ doubled
        {"/tmp/a\"b", "\"/tmp/a\\\\\"b\""},
        {"/tmp/a`b`", "\"/tmp/a\\\\`b\\\\`\""},
        {"/tmp/back\\slash", "\"/tmp/back\\\\\\\\slash\""},
        {"/tmp/(x)&y;z|<>~*?#", "\"/tmp/(x)&y;z|<>~*?#\""},
        {"/tmp/caf\xc3\xa9", "/tmp/caf\xc3\xa9"},  // UTF-8 passes as it is
        {"/tmp/new\nline", nullptr},
        {"/tmp/tab\there", nullptr},
        {"/tmp/bell\x7f", nullptr},
    };
    // The 256-byte buffer is far longer than any value here, so a refusal can only come from the
    // path's own bytes: newline, tab and DEL are refused.
    for (const auto &c : cases) {
        char exec[256];
        int ok = autostart_exec_value(c.program, exec, sizeof exec);
        EXPECT_EQ(c.exec != nullptr, ok) << c.program;
        // A refused case leaves the buffer unread, since nothing says what it holds.
        if (ok && c.exec) {
            EXPECT_STREQ(c.exec, exec) << c.program;
        }
    }
}

// Sizes count the terminating NUL: "/a b" becomes "\"/a b\"", 6 bytes plus the NUL, so 7 fits and
// 6 is refused; "/\\" becomes quote, slash, four backslashes, quote, 7 bytes plus the NUL, so 8
// fits.
TEST(AutostartExec, AValueThatDoesNotFitIsRefused)
{
    // Each value with its end: "/a b" quoted takes 7 bytes, "/$" quoted 7, "/%%" 4.
    static const struct {
        const char *program;
        size_t size;
        int ok;
    } cases[] = {
        {"/a b", 7, 1}, {"/a b", 6, 0}, {"/x", 3, 1}, {"/x", 2, 0}, {"/$", 7, 1},
        {"/$", 6, 0},   {"/%", 4, 1},   {"/%", 3, 0}, {"/\\", 8, 1}, {"/\\", 7, 0},
        {"/x", 0, 0},
    };
    for (const auto &c : cases) {
        char exec[16];
        // Filling with 'x' first means a value written without its NUL would run strlen past the
        // granted size and fail the check below.
        memset(exec, 'x', sizeof exec);
        EXPECT_EQ(c.ok, autostart_exec_value(c.program, exec, c.size))
            << c.program << " in " << c.size << " bytes";
        if (c.ok) {
            EXPECT_LT(strlen(exec), c.size);
        }
    }
}

// ---- the entry in a config folder of the test's own

static std::string read_text(const std::string &path)
{
    std::string text;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return "<none>";
    char chunk[512];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

static void write_text(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    // ASSERT_NE in a void helper ends only the helper, not the test, when the file cannot be made.
    ASSERT_NE(nullptr, file) << path;
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

static std::string own_exec(void)
{
    char program[PATH_MAX];
    // readlink writes no terminator, so one byte is kept free for it; on failure length is -1 and
    // the path becomes empty.
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    program[length > 0 ? length : 0] = 0;
    // Three times PATH_MAX leaves room for a path that quoting and escaping have made longer.
    char exec[3 * PATH_MAX];
    autostart_exec_value(program, exec, sizeof exec);
    return exec;
}

class Autostart : public ::testing::Test {
protected:
    std::string config, entry;
    void SetUp() override
    {
        char pattern[] = "/tmp/moony-autostart-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        // Only the mkdtemp folder exists; config itself is left missing so the first write has to
        // make it.
        config = std::string(pattern) + "/config";  // missing: the first write makes it
        entry = config + "/autostart/moony-paws.desktop";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override
    {
        // Cutting config at its last slash gives the mkdtemp folder, so the whole tree of each
        // test is removed.
        std::string command = "rm -rf '" + config.substr(0, config.rfind('/')) + "'";
        ASSERT_EQ(0, system(command.c_str()));
        unsetenv("XDG_CONFIG_HOME");
    }
    std::string entry_with(const std::string &exec, const std::string &more = "")
    {
        // Anything in more follows Exec inside the main group unless it starts a group of its own.
        return "[Desktop Entry]\nType=Application\nName=Moony Paws\nExec=" + exec + "\n" + more;
    }
};

TEST_F(Autostart, TheEntryIsWrittenReadBackAndRemoved)
{
    EXPECT_EQ(0, platform_starts_at_login()) << "no entry";
    // Asking to stop starting at login when there is no entry counts as success, so this may be
    // called before any entry exists.
    EXPECT_EQ(1, platform_start_at_login(0)) << "removing none is no failure";
    ASSERT_EQ(1, platform_start_at_login(1));
    EXPECT_EQ("[Desktop Entry]\nType=Application\nName=Moony Paws\n"
              "Comment=A cat that lives on your desktop\nExec=" + own_exec() +
                  "\nIcon=moony-paws\nTerminal=false\n",
              read_text(entry));
    struct stat info;
    ASSERT_EQ(0, stat((config + "/autostart").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777) << "the folders made are private";
    EXPECT_EQ(1, platform_starts_at_login());
    EXPECT_EQ("<none>", read_text(entry + ".new")) << "no temporary file left";
    ASSERT_EQ(1, platform_start_at_login(1)) << "writing again";
    EXPECT_EQ(1, platform_starts_at_login());
    ASSERT_EQ(1, platform_start_at_login(0));
    EXPECT_EQ("<none>", read_text(entry));
    EXPECT_EQ(0, platform_starts_at_login());
}

static void replace_all(std::string *text, const std::string &word, const std::string &by)
{
    // The next search starts after the text put in, so a replacement that holds the word is never
    // replaced again.
    for (size_t at = text->find(word); at != std::string::npos; at = text->find(word, at + by.size()))
        text->replace(at, word.size(), by);
}

// In `more`, %ours% stands for this program's Exec value and %long% for a run of letters
// about as long as the longest Exec value (3 * PATH_MAX), tried at every length around it.
TEST_F(Autostart, OnlyAnEntryThatStartsThisProgramCounts)
{
    static const struct {
        const char *what;
        const char *exec;  // none: this program's
        const char *more;
        int counts;
    } cases[] = {
        {"this program", nullptr, "", 1},
        {"this program, with Windows line ends", nullptr, "Terminal=false\r\n", 1},
        {"another program", "/usr/bin/moony-paws", "", 0},
        {"this program with an argument", "", "", 0},
        {"hidden", nullptr, "Hidden=true\n", 0},
        {"not hidden", nullptr, "Hidden=false\n", 1},
        {"hidden in another group", nullptr, "[Desktop Action x]\nHidden=true\n", 1},
        {"another program, a long comment ending in this one's Exec", "/usr/bin/moony-paws",
         "Comment=%long%Exec=%ours%\n", 0},
        {"this program, a long comment ending in Hidden=true", nullptr,
         "Comment=%long%Hidden=true\n", 1},
        {"this program, a long comment ending in a group", nullptr,
         "Comment=%long%[Desktop Action x]\nHidden=true\n", 0},
    };
    mkdir(config.c_str(), 0700);
    mkdir((config + "/autostart").c_str(), 0700);
    for (const auto &c : cases) {
        std::string exec = c.exec ? c.exec : own_exec();
        // An empty exec stands for this program with an argument added, which must not count as
        // the same Exec.
        if (c.exec && !*c.exec)
            exec = own_exec() + " --seed 1";
        std::string more = c.more;
        replace_all(&more, "%ours%", own_exec());
        // With PATH_MAX at 4096 the 48 tries give runs of 12272 to 12319 letters, so whatever
        // boundary the reader's line buffer has falls somewhere inside the long Comment line in
        // one of them.
        int tries = more.find("%long%") == std::string::npos ? 1 : 48;
        for (int t = 0; t < tries; t++) {
            std::string text = more;
            replace_all(&text, "%long%", std::string(3 * PATH_MAX - 16 + t, 'x'));
            write_text(entry, entry_with(exec, text));
            EXPECT_EQ(c.counts, platform_starts_at_login()) << c.what << ", try " << t;
        }
    }
    // Without a [Desktop Entry] header the Exec line belongs to no main group, so the entry does
    // not count.
    write_text(entry, "Exec=" + own_exec() + "\n");
    EXPECT_EQ(0, platform_starts_at_login()) << "an Exec outside the main group";
}

TEST_F(Autostart, AFolderThatCannotBeMadeOrWrittenFails)
{
    mkdir(config.c_str(), 0700);
    // A plain file where the autostart folder belongs makes writing, removing and reading all
    // fail.
    write_text(config + "/autostart", "a file where the folder should be");
    EXPECT_EQ(0, platform_start_at_login(1));
    EXPECT_EQ(0, platform_start_at_login(0)) << "nor can it be removed through a file";
    EXPECT_EQ(0, platform_starts_at_login());
}

// A write that fails half way (the file size limit here) leaves the entry there as it was,
// and no temporary file.
TEST_F(Autostart, AFailedWriteLeavesTheOldEntry)
{
    mkdir(config.c_str(), 0700);
    mkdir((config + "/autostart").c_str(), 0700);
    const std::string old = entry_with(own_exec(), "Comment=the user's own\n");
    write_text(entry, old);
    // Only the soft limit is lowered; the hard one stays as it was so that the old limit can be
    // put back without privilege.
    rlimit saved, small = {24, 24};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    small.rlim_max = saved.rlim_max;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    int written = platform_start_at_login(1);
    // The limit and handler are restored before any check, so later output and tests run without
    // them.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(0, written);
    EXPECT_EQ(old, read_text(entry));
    EXPECT_EQ("<none>", read_text(entry + ".new"));
}

TEST_F(Autostart, WithoutXdgConfigHomeTheHomeFolderIsUsed)
{
    static const struct {
        const char *xdg;  // none: unset
        const char *home;
        const char *path;  // none: no path
    } cases[] = {
        {nullptr, "/home/ann", "/home/ann/.config/autostart/moony-paws.desktop"},
        {"", "/home/ann", "/home/ann/.config/autostart/moony-paws.desktop"},
        {"relative/dir", "/home/ann", "/home/ann/.config/autostart/moony-paws.desktop"},
        {"/xdg", "/home/ann", "/xdg/autostart/moony-paws.desktop"},
        {nullptr, "", nullptr},
        {nullptr, "relative", nullptr},
    };
    const char *home = getenv("HOME");
    std::string saved_home = home ? home : "";
    for (const auto &c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // HOME is always set here, and an empty or relative HOME yields no path at all, just as a
        // relative XDG_CONFIG_HOME falls back to HOME.
        setenv("HOME", c.home, 1);
        char path[PATH_MAX];
        int ok = autostart_entry_path(path, sizeof path);
        EXPECT_EQ(c.path != nullptr, ok) << (c.xdg ? c.xdg : "(unset)") << ", HOME " << c.home;
        if (ok && c.path) {
            EXPECT_STREQ(c.path, path);
        }
    }
    // XDG_CONFIG_HOME is not restored here; TearDown unsets it.
    if (home)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}
