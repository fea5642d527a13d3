// The Option dialog driven as the program drives it: opened with the real opener over a
// hidden owner, fields typed with SetDlgItemTextA, OK and Cancel sent as commands or keys
// through the program's dialog routing, boxes recorded, the settings file read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/option_dialog.h"
#include "win32/settings_store.h"
#include "win32/desktop.h"
#include "win32/program.h"
#include "support/dialog_support.h"
#include "support/message_recorder.h"
#include "support/pump.h"

// Each of these texts is compared byte for byte with the dialog's title or a recorded box; the
// title is also the only way the tests find the dialog among the top-level windows.
static const char option_title[] = "Moony Paws - Option";
static const char invalid_margin[] = "Invalid Margin Values !  Please Re-enter ..";
static const char margin_too_large[] = "Margin too large !  Please Re-enter ..";
static const char invalid_speed[] = "Invalid Speed Value !  Please Re-enter ..";
static const char invalid_scale[] = "Invalid Scale Value !  Please Re-enter ..";
static const char invalid_cats[] = "Invalid Cats Value !  Please enter 1 to 16 ..";
// This is the general save failure; the next two name the obstacle, a read-only file or a file
// held by another program, as the failed-save test expects.
static const char save_failed[] =
    "Could not save the settings to mpaws.ini. Please check that the folder can be written to.";
static const char file_read_only[] =
    "Could not save the settings: the file mpaws.ini is read-only. Please clear its "
    "Read-only box (in its Properties) and press OK again.";
static const char file_in_use[] =
    "Could not save the settings: the file mpaws.ini is in use by another program. Please "
    "close it there and press OK again.";

// --- files -------------------------------------------------------------------------------

static uint64_t write_time(const std::string &path)
{
    // The last write time is packed into one 64-bit number; a file whose attributes cannot be read
    // gives 0, so two reads of a missing file compare equal.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    const FILETIME &t = data.ftLastWriteTime;
    return ((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime;
}

// Writes the file and dates it back to 2001, so that any later write shows in its time.
static void write_fixture(const std::string &path, const std::string &bytes)
{
    // Clears a read-only attribute an earlier row may have left, so that fopen can truncate the
    // file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    // Write-attributes access is all SetFileTime needs; only the last write time is changed, the
    // creation and access times are passed as NULL.
    HANDLE handle =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle) << path;
    SYSTEMTIME when = {2001, 1, 1, 1, 12, 0, 0, 0};
    FILETIME stamp;
    SystemTimeToFileTime(&when, &stamp);
    SetFileTime(handle, NULL, NULL, &stamp);
    CloseHandle(handle);
    WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());  // drop any cached copy
}

// key=value lines of the file, blanks and carriage returns removed.
static std::map<std::string, std::string> file_keys(const std::string &path)
{
    // Sections are ignored, so a key repeated in a later section replaces the earlier value. Only
    // '\r' is dropped: spaces around '=' stay in the key and the value, so "Mode = 1" gives the
    // key "Mode ". Lines without '=' are skipped, such as section headers and ';' lines.
    std::map<std::string, std::string> keys;
    std::string bytes = read_whole_file(path), line;
    // The loop runs one past the end so that a last line with no newline is still stored.
    for (size_t i = 0; i <= bytes.size(); i++) {
        if (i < bytes.size() && bytes[i] != '\n') {
            if (bytes[i] != '\r')
                line += bytes[i];
            continue;
        }
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        line.clear();
    }
    return keys;
}

// --- the dialog --------------------------------------------------------------------------

static int count_option_dialogs(void)
{
    // Each search starts after the previous match, so every top-level dialog with the option title
    // is counted once.
    int count = 0;
    for (HWND w = FindWindowExA(NULL, NULL, "#32770", option_title); w;
         w = FindWindowExA(NULL, w, "#32770", option_title))
        count++;
    return count;
}

static std::string field_text(HWND dialog, int id)
{
    // GetDlgItemTextA truncates anything longer than 99 characters to fit the buffer.
    char text[100] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

static std::string checked_buttons(HWND dialog)
{
    // The three checks come out as "memory cpu normal", each 0 or 1; "0 1 0" means only the CPU
    // button is checked.
    char text[16];
    snprintf(text, sizeof text, "%d %d %d", IsDlgButtonChecked(dialog, IDC_MODE_MEMORY),
             IsDlgButtonChecked(dialog, IDC_MODE_CPU), IsDlgButtonChecked(dialog, IDC_MODE_NORMAL));
    return text;
}

static std::string describe(const Settings &s)
{
    // Only the mode, the four margins and the timer go into the text, so equal descriptions say
    // nothing about scale, cats, Pet or the check boxes.
    char text[96];
    snprintf(text, sizeof text, "mode %d top %d bottom %d left %d right %d timer %d", (int)s.mode,
             (int)s.top_margin, (int)s.bottom_margin, (int)s.left_margin, (int)s.right_margin,
             (int)s.timer);
    return text;
}

// The fixture resets saved_settings to the defaults, records message boxes, makes a hidden owner
// and a temp folder of the test's own, and points the program's settings path at mpaws.ini inside
// that folder.
class OptionDialog : public ::testing::Test {
  protected:
    HWND owner = NULL;
    std::string folder;
    std::string path;

    void SetUp() override
    {
        // One 96-DPI monitor: the engine's screen is the primary screen, pixel for pixel.
        program.primary_width = 1024;
        program.primary_height = 768;
        // The opener and the dialog take their instance from the program's global; the test exe's
        // own module holds the templates.
        program.instance = GetModuleHandleA(NULL);
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                program.instance, NULL);
        ASSERT_NE(nullptr, owner);
        start_recording_boxes();
        // saved_settings is a global, so each test starts from the defaults whatever the previous
        // test left in it.
        set_default_settings(&saved_settings);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        static int serial;  // a folder of its own per test: no profile cache mixes them up
        char name[MAX_PATH + 64];
        // The temp path, the process id and the counter make the folder name; CreateDirectoryA's
        // result is not checked.
        snprintf(name, sizeof name, "%smoony-options-%lu-%d", temp, GetCurrentProcessId(),
                 ++serial);
        folder = name;
        CreateDirectoryA(folder.c_str(), NULL);
        use_path(folder + "\\mpaws.ini");
    }

    void TearDown() override
    {
        // Any option dialog a failing test left open is cancelled, so the next test's open()
        // cannot find a stale one; the search starts from NULL each time because every cancel
        // destroys the dialog it found.
        for (HWND w; (w = FindWindowExA(NULL, NULL, "#32770", option_title)) != NULL;)
            SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
        DestroyWindow(owner);
        stop_recording_boxes();
        // The read-only attribute is cleared so the delete can succeed; the profile cache is
        // flushed after the delete; RemoveDirectoryA removes the folder only if nothing else is
        // left in it.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());
        RemoveDirectoryA(folder.c_str());
    }

    void use_path(const std::string &file)
    {
        path = file;
        // The same path goes to the program's wide settings_path; -1 converts through the
        // terminating null, and settings_path_size bounds the copy.
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, settings_path, settings_path_size);
    }

    HWND open(void)
    {
        // The opener's own result is not looked at: the dialog is found by its title afterwards,
        // and NULL means no dialog is open.
        open_option_dialog(owner);
        return FindWindowExA(NULL, NULL, "#32770", option_title);
    }

    // The dialog's open flag as a user meets it: 1 when asking for the dialog now opens a
    // new one (closed again at once), 0 when the request is refused.
    int asking_opens_a_dialog(void)
    {
        // A dialog that was opened while none existed before is cancelled at once, so the call
        // leaves the state as it found it; when one was already open and a second appears, the
        // second is left and 1 is returned.
        int before = count_option_dialogs();
        open_option_dialog(owner);
        int opened = count_option_dialogs() > before;
        if (opened && before == 0)
            SendMessageA(FindWindowExA(NULL, NULL, "#32770", option_title), WM_COMMAND, IDCANCEL, 0);
        return opened;
    }

    // Sends OK as the button does; the dialog is gone afterwards when it accepted.
    static void press_ok(HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); }
};

// Both templates, as the resource compiler wrote them: the dialog's style and size, and every
// control's id, kind, text, place and style, nothing added behind our back and nothing lost.
static const char button[] = "Button", edit[] = "Edit", statik[] = "Static", combo[] = "ComboBox";
// Every control in both tables is a visible child; the other constants add the label, field and
// drop-down bits the templates give them.
static const DWORD child = WS_CHILD | WS_VISIBLE;
static const DWORD label = child | SS_LEFT | WS_GROUP;
static const DWORD number_field = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
static const DWORD drop_down = child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// One row for each control, in template order; an id of -1 is the one given to labels and group
// boxes, and a picture of -1 marks a control whose text is a string.
struct expected_control {
    int id;
    const char *kind;
    const char *text;  // none: the text is the resource id in picture
    int picture;
    int x, y, width, height;
    DWORD style;
};

// The rows are compared by position, so their order must follow the template exactly.
static const expected_control option_controls[] = {
    {IDOK, button, "OK", -1, 165, 11, 50, 17, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, button, "Cancel", -1, 165, 36, 50, 17, child | WS_TABSTOP | BS_PUSHBUTTON},
    {IDC_MODE_MEMORY, button, "Better, require more memory", -1, 11, 18, 120, 9,
     child | BS_AUTORADIOBUTTON},
    {IDC_MODE_CPU, button, "Better, require faster CPU", -1, 11, 31, 120, 9,
     child | BS_AUTORADIOBUTTON},
    {IDC_MODE_NORMAL, button, "Normal, require less resource", -1, 11, 44, 120, 9,
     child | BS_AUTORADIOBUTTON},
    {-1, statik, "Top Margin", -1, 11, 80, 60, 11, label},
    {-1, statik, "Left Margin", -1, 11, 95, 60, 11, label},
    {-1, statik, "Bottom Margin", -1, 11, 110, 60, 11, label},
    {-1, statik, "Right Margin", -1, 11, 125, 60, 11, label},
    {IDC_TOP_MARGIN, edit, "", -1, 81, 78, 31, 12, number_field},
    {IDC_LEFT_MARGIN, edit, "", -1, 81, 93, 31, 12, number_field},
    {IDC_BOTTOM_MARGIN, edit, "", -1, 81, 108, 31, 12, number_field},
    {IDC_RIGHT_MARGIN, edit, "", -1, 81, 123, 31, 12, number_field},
    {-1, statik, "Speed (ms)", -1, 11, 157, 44, 11, label},
    {IDC_SPEED, edit, "", -1, 67, 155, 45, 12, number_field},
    {-1, statik, "These changes will apply the next time this program runs", -1, 145, 137, 82, 31,
     label},
    {-1, button, "Display Mode", -1, 4, 4, 137, 57, child | BS_GROUPBOX},
    {-1, button, "Boundary", -1, 4, 66, 137, 76, child | BS_GROUPBOX},
    {-1, button, "Desktop", -1, 4, 174, 223, 130, child | BS_GROUPBOX},
    {-1, statik, "Scale (0 = from the screen's DPI, 1 to 4)", -1, 11, 188, 150, 11, label},
    {IDC_SCALE, edit, "", -1, 165, 186, 31, 12, number_field},
    {-1, statik, "Cats (1 to 16)", -1, 11, 203, 150, 11, label},
    {IDC_CATS, edit, "", -1, 165, 201, 31, 12, number_field},
    {-1, statik, "Pet:", -1, 11, 218, 20, 11, label},
    {IDC_PET, combo, "", -1, 33, 216, 112, 120, drop_down},
    {-1, statik, "Cat:", -1, 151, 218, 16, 11, label},
    {IDC_PET_CAT, combo, "", -1, 169, 216, 46, 120, drop_down},
    {IDC_WORK_AREA, button, "Stay above the taskbar (use the work area)", -1, 11, 233, 200, 10,
     child | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_FULL_SCREEN, button, "Hide while a full-screen program shows", -1, 11, 247, 200, 10,
     child | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_START_AT_LOGIN, button, "Start at login", -1, 11, 261, 200, 10,
     child | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_TRAY_ICON, button, "Icon in the notification area (tray)", -1, 11, 275, 200, 10,
     child | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_WALK_ON_WINDOWS, button, "Walk On Windows", -1, 11, 289, 200, 10,
     child | WS_TABSTOP | BS_AUTOCHECKBOX},
};

// The picture control has NULL text and its bitmap id in picture, which is compared with the
// parsed control's text ordinal.
static const expected_control about_controls[] = {
    {IDOK, button, "OK", -1, 85, 124, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {-1, statik, "Moony Paws", -1, 76, 58, 73, 8, label},
    {-1, statik, "A cat for your desktop", -1, 76, 76, 73, 8, label},
    {-1, statik,
     "I sit, walk, climb and nap.\nCarry me with the mouse;\nright-click me for options.", -1,
     76, 93, 117, 26, label},
    {-1, statik, NULL, IDB_PORTRAIT, 12, 58, 57, 66, child | SS_BITMAP},
    {-1, button, "", -1, 4, 0, 212, 146, child | BS_GROUPBOX},
};

// For each dialog, the test checks the template's style, extended style and size, then every
// control field by position against the table.
TEST(DialogTemplates, EveryControlAsTheTableGivesIt)
{
    struct row {
        int id;
        int width, height;  // dialog units
        const expected_control *controls;
        size_t control_count;
    } rows[] = {
        {IDD_OPTION, 231, 308, option_controls, sizeof option_controls / sizeof option_controls[0]},
        {IDD_ABOUT, 220, 150, about_controls, sizeof about_controls / sizeof about_controls[0]},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("dialog " + std::to_string(r.id));
        // find_dialog_template and dialog_template_controls read the compiled template; a NULL
        // template ends the test before anything reads it.
        const DLGTEMPLATE *dialog = find_dialog_template(r.id);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(0x10C800C0u, (unsigned)dialog->style)
            << "WS_VISIBLE WS_CAPTION WS_SYSMENU DS_MODALFRAME DS_SETFONT, nothing more";
        EXPECT_EQ(0u, (unsigned)dialog->dwExtendedStyle);
        EXPECT_EQ(r.width, dialog->cx);
        EXPECT_EQ(r.height, dialog->cy);
        std::vector<template_control> controls = dialog_template_controls(dialog);
        // The count is asserted first so the loop never reads a table row past its end.
        ASSERT_EQ(r.control_count, controls.size());
        for (size_t n = 0; n < controls.size(); n++) {
            const expected_control &e = r.controls[n];
            const template_control &c = controls[n];
            SCOPED_TRACE("control " + std::to_string(n + 1) + " \"" + c.text + "\"");
            EXPECT_EQ(e.id, c.id);
            // Class names are compared without regard to case.
            EXPECT_STRCASEEQ(e.kind, c.kind.c_str());
            // A NULL text in the table stands for an empty text in the template.
            EXPECT_EQ(e.text ? e.text : "", c.text);
            EXPECT_EQ(e.picture, c.text_ordinal);
            EXPECT_EQ(e.x, c.x);
            EXPECT_EQ(e.y, c.y);
            EXPECT_EQ(e.width, c.width);
            EXPECT_EQ(e.height, c.height);
            EXPECT_EQ(e.style, c.style) << std::hex << "expected 0x" << e.style << ", got 0x"
                                        << c.style;
            EXPECT_EQ(0u, c.ex_style);
        }
    }
}

// The saved values must appear in the fields as stored, with OK focused, while a second request
// for the dialog is refused.
TEST_F(OptionDialog, ShowsTheSavedValuesWithOkFocused)
{
    // A timer from the file is shown as it is.
    saved_settings = Settings{2, 11, 22, 33, 44, 1234, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    // asking_opens_a_dialog returns 0 here because the opener refuses a second dialog while this
    // one is open.
    EXPECT_EQ(0, asking_opens_a_dialog()) << "a second dialog was opened";
    EXPECT_EQ("11", field_text(dialog, IDC_TOP_MARGIN));
    EXPECT_EQ("22", field_text(dialog, IDC_BOTTOM_MARGIN));
    EXPECT_EQ("33", field_text(dialog, IDC_LEFT_MARGIN));
    EXPECT_EQ("44", field_text(dialog, IDC_RIGHT_MARGIN));
    EXPECT_EQ("1234", field_text(dialog, IDC_SPEED));
    // The focus is read without pumping messages, so it has to be set on OK by the time the opener
    // returns.
    EXPECT_EQ(GetDlgItem(dialog, IDOK), GetFocus()) << "the first tab stop has the focus";
}

TEST_F(OptionDialog, RadioButtonsFollowTheSavedMode)
{
    struct row {
        int32_t mode;
        const char *checked;  // 1000 (mode 1), 1001 (mode 2), 1006 (mode 0)
    } rows[] = {{0, "0 0 1"}, {1, "1 0 0"}, {2, "0 1 0"}, {3, "0 0 0"}, {-1, "0 0 0"}};
    for (const row &r : rows) {
        saved_settings.mode = r.mode;
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog) << "mode " << r.mode;
        EXPECT_EQ(r.checked, checked_buttons(dialog)) << "saved mode " << r.mode;
        // Each row cancels its dialog so the next open() creates a new one reading the new mode.
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

// One or two fields typed over the saved defaults (margins 0, speed 150), then OK.
TEST_F(OptionDialog, EachFieldIsReadByTheNumberRule)
{
    struct row {
        const char *what;
        int id;
        const char *text;
        int other_id;  // 0: none
        const char *other_text;
        const char *message;  // none: accepted
        // field points at the Settings member that an accepted row checks through
        // saved_settings.*field; refused rows leave it NULL.
        int32_t Settings::*field;
        int32_t stored;
    } rows[] = {
        {"blanks around", IDC_TOP_MARGIN, "  12  ", 0, "", NULL, &Settings::top_margin, 12},
        {"tab and blank around", IDC_BOTTOM_MARGIN, "\t12 ", 0, "", NULL, &Settings::bottom_margin,
         12},
        {"plus sign", IDC_TOP_MARGIN, "+5", 0, "", invalid_margin, NULL, 0},
        {"minus sign", IDC_LEFT_MARGIN, "-5", 0, "", invalid_margin, NULL, 0},
        {"decimal point", IDC_TOP_MARGIN, "1.0", 0, "", invalid_margin, NULL, 0},
        {"blank between digits", IDC_RIGHT_MARGIN, "1 2", 0, "", invalid_margin, NULL, 0},
        {"empty", IDC_TOP_MARGIN, "", 0, "", invalid_margin, NULL, 0},
        {"only blanks", IDC_BOTTOM_MARGIN, "   ", 0, "", invalid_margin, NULL, 0},
        {"four characters with zeros", IDC_LEFT_MARGIN, "0010", 0, "", NULL, &Settings::left_margin,
         10},
        {"five characters", IDC_TOP_MARGIN, "00010", 0, "", invalid_margin, NULL, 0},
        {"no room across", IDC_LEFT_MARGIN, "500", IDC_RIGHT_MARGIN, "483", margin_too_large, NULL,
         0},
        {"no room at all across", IDC_LEFT_MARGIN, "500", IDC_RIGHT_MARGIN, "482", NULL,
         &Settings::right_margin, 482},
        {"no room down", IDC_TOP_MARGIN, "726", IDC_BOTTOM_MARGIN, "1", margin_too_large, NULL, 0},
        {"one margin eats the height", IDC_TOP_MARGIN, "9999", 0, "", margin_too_large, NULL, 0},
        {"no room at all down", IDC_TOP_MARGIN, "363", IDC_BOTTOM_MARGIN, "363", NULL,
         &Settings::top_margin, 363},
        {"speed 9", IDC_SPEED, "9", 0, "", invalid_speed, NULL, 0},
        {"speed 10", IDC_SPEED, "10", 0, "", NULL, &Settings::timer, 10},
        {"speed 1000", IDC_SPEED, "1000", 0, "", NULL, &Settings::timer, 1000},
        {"speed 1001", IDC_SPEED, "1001", 0, "", invalid_speed, NULL, 0},
        {"five-digit speed", IDC_SPEED, "10000", 0, "", invalid_speed, NULL, 0},
        {"speed with zeros, five characters", IDC_SPEED, "00150", 0, "", invalid_speed, NULL, 0},
        {"empty speed", IDC_SPEED, "", 0, "", invalid_speed, NULL, 0},
        {"speed with blanks", IDC_SPEED, " 200\t", 0, "", NULL, &Settings::timer, 200},
        {"scale 2", IDC_SCALE, "2", 0, "", NULL, &Settings::scale, 2},
        {"scale 4", IDC_SCALE, "4", 0, "", NULL, &Settings::scale, 4},
        {"scale 5", IDC_SCALE, "5", 0, "", invalid_scale, NULL, 0},
        {"negative scale", IDC_SCALE, "-1", 0, "", invalid_scale, NULL, 0},
        {"empty scale", IDC_SCALE, "", 0, "", invalid_scale, NULL, 0},
        {"two cats", IDC_CATS, "2", 0, "", NULL, &Settings::cats, 2},
        {"sixteen cats", IDC_CATS, " 16 ", 0, "", NULL, &Settings::cats, 16},
        {"no cat", IDC_CATS, "0", 0, "", invalid_cats, NULL, 0},
        {"seventeen cats", IDC_CATS, "17", 0, "", invalid_cats, NULL, 0},
        {"empty cats", IDC_CATS, "", 0, "", invalid_cats, NULL, 0},
        {"nothing beyond 79 characters is read", IDC_SPEED,
         "200                                      "
         "                                       9",
         0, "", NULL, &Settings::timer, 200},
    };
    // Each row starts from the defaults, with no file, a flushed cache and no recorded boxes, so a
    // refused row can show that nothing was saved or written.
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        set_default_settings(&saved_settings);
        recorded_boxes.clear();
        DeleteFileA(path.c_str());
        WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        SetDlgItemTextA(dialog, r.id, r.text);
        if (r.other_id)
            SetDlgItemTextA(dialog, r.other_id, r.other_text);
        // SendMessageA is synchronous: the checks, the box and any write are done before press_ok
        // returns.
        press_ok(dialog);
        if (!r.message) {
            EXPECT_FALSE(IsWindow(dialog)) << "accepted entries close the dialog";
            // Once the dialog has closed, a new request opens a dialog again.
            EXPECT_EQ(1, asking_opens_a_dialog()) << "no dialog opens after closing";
            EXPECT_EQ(0u, recorded_boxes.size()) << describe_recorded_boxes();
            EXPECT_EQ(r.stored, saved_settings.*r.field) << describe(saved_settings);
            // An accepted save writes every key, the numeric ones and the text ones, into the file
            // that was missing.
            EXPECT_EQ((size_t)(settings_key_count + settings_text_key_count), file_keys(path).size()) << read_whole_file(path);
            continue;
        }
        // A refused OK shows exactly one error box owned by the dialog, keeps the typed text and
        // the dialog, leaves saved_settings at the defaults and writes no file.
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(r.message, recorded_boxes[0].text);
        EXPECT_EQ((UINT)MB_ICONERROR, recorded_boxes[0].icon);
        EXPECT_EQ(dialog, recorded_boxes[0].owner) << "the dialog owns its boxes";
        EXPECT_TRUE(IsWindow(dialog)) << "a refused OK leaves the dialog open";
        EXPECT_EQ(r.text, field_text(dialog, r.id)) << "the user's text stays";
        Settings defaults;
        set_default_settings(&defaults);
        EXPECT_EQ(describe(defaults), describe(saved_settings));
        EXPECT_EQ("(missing)", read_whole_file(path));
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

// The margins are screen pixels for the next start on the primary monitor, whatever the
// engine's screen is now: half the primary's at scale 2, or a smaller second monitor's.
TEST_F(OptionDialog, MarginsAreCheckedInPixelsOfThePrimaryScreen)
{
    // SetUp gives a 1024 by 768 primary screen. Across, left plus right may reach 982 (500 + 482)
    // and 983 is refused; down, top plus bottom may reach 726 (363 + 363) and 727 is refused; both
    // limits are 42 less than the screen. The 800 by 600 row accepts a top of 700 because only the
    // primary screen counts.
    struct row {
        const char *what;
        int32_t engine_width, engine_height;  // the running pet's logical screen
        int left, right, top, bottom;
        const char *message;  // none: accepted
    } rows[] = {
        {"scale 2, fits across", 512, 384, 500, 482, 0, 0, NULL},
        {"scale 2, fits down", 512, 384, 0, 0, 363, 363, NULL},
        {"scale 2, one pixel too many across", 512, 384, 500, 483, 0, 0, margin_too_large},
        {"scale 2, one pixel too many down", 512, 384, 0, 0, 726, 1, margin_too_large},
        {"on an 800x600 second monitor", 800, 600, 0, 0, 700, 0, NULL},
        {"scale 4, margins far beyond the engine's screen", 256, 192, 300, 300, 200, 200, NULL},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The dialog has no way to the engine's world: the rows' engine screens only say
        // which running pets these margins stand for.
        (void)r.engine_width;
        (void)r.engine_height;
        set_default_settings(&saved_settings);
        recorded_boxes.clear();
        DeleteFileA(path.c_str());
        WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        // The margins are typed as unsigned numbers without a sign, as SetDlgItemInt writes them
        // with FALSE.
        SetDlgItemInt(dialog, IDC_LEFT_MARGIN, (UINT)r.left, FALSE);
        SetDlgItemInt(dialog, IDC_RIGHT_MARGIN, (UINT)r.right, FALSE);
        SetDlgItemInt(dialog, IDC_TOP_MARGIN, (UINT)r.top, FALSE);
        SetDlgItemInt(dialog, IDC_BOTTOM_MARGIN, (UINT)r.bottom, FALSE);
        press_ok(dialog);
        // A refused row checks the box, that the dialog is still open and that no file exists,
        // then cancels.
        if (r.message) {
            ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
            EXPECT_EQ(r.message, recorded_boxes[0].text);
            EXPECT_TRUE(IsWindow(dialog)) << "a refused OK leaves the dialog open";
            EXPECT_EQ("(missing)", read_whole_file(path));
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            continue;
        }
        EXPECT_FALSE(IsWindow(dialog)) << "accepted entries close the dialog";
        EXPECT_EQ(0u, recorded_boxes.size()) << describe_recorded_boxes();
        std::map<std::string, std::string> keys = file_keys(path);
        // Keys are looked up by exact name, so a key written with spaces around '=' would not
        // match here.
        EXPECT_EQ(std::to_string(r.left), keys["Left Margin"]) << "stored as typed, in pixels";
        EXPECT_EQ(std::to_string(r.right), keys["Right Margin"]);
        EXPECT_EQ(std::to_string(r.top), keys["Top Margin"]);
        EXPECT_EQ(std::to_string(r.bottom), keys["Bottom Margin"]);
    }
}

// Margin "x" and speed 9 are both wrong, but the first OK reports only the margin; once the margin
// is fixed the speed is reported; speed 90 then passes and the dialog closes, two boxes in all.
TEST_F(OptionDialog, OnlyTheFirstFailingCheckIsReported)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextA(dialog, IDC_TOP_MARGIN, "x");
    SetDlgItemTextA(dialog, IDC_SPEED, "9");
    press_ok(dialog);
    SetDlgItemTextA(dialog, IDC_TOP_MARGIN, "0");
    press_ok(dialog);
    SetDlgItemTextA(dialog, IDC_SPEED, "90");
    press_ok(dialog);
    ASSERT_EQ(2u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ(invalid_margin, recorded_boxes[0].text);
    EXPECT_EQ(invalid_speed, recorded_boxes[1].text) << "the speed comes once the margins pass";
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(90, saved_settings.timer);
}

// The fixtures are written so that any write would change the bytes: Wine leaves a file
// alone when a key is stored with the value it already has.
TEST_F(OptionDialog, UnchangedValuesWriteNothing)
{
    struct row {
        const char *what;
        const char *file;
        const char *first_top;  // typed into the top margin, then replaced by "0"; none: no edit
    } rows[] = {
        {"OK at once", "[Setup]\r\nMode = 1\r\nTimer=0150\r\n", NULL},
        {"a change changed back", "[Setup]\r\nTop Margin=00\r\n", "7"},
        {"bad margins of the file, reset at start-up",
         "[Setup]\r\nTop Margin=5000\r\nLeft Margin=-3\r\n", NULL},
    };
    // Each row compares both the bytes and the write time: write_fixture set the time back, so any
    // write, even one of identical bytes, would show.
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        write_fixture(path, r.file);
        uint64_t time_before = write_time(path);
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        // The top margin goes to "7" and back to "0", so the field ends as it started and OK finds
        // nothing changed.
        if (r.first_top) {
            SetDlgItemTextA(dialog, IDC_TOP_MARGIN, r.first_top);
            SetDlgItemTextA(dialog, IDC_TOP_MARGIN, "0");
        }
        press_ok(dialog);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(0u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(r.file, read_whole_file(path));
        EXPECT_EQ(time_before, write_time(path));
    }
}

// Only the timer differs from saved_settings, yet OK writes every key with its saved value into a
// file that held only Timer.
TEST_F(OptionDialog, ChangingOnlyTheSpeedWritesAllKeys)
{
    // In order: mode 2, margins 1, 2, 3, 4 (top, bottom, left, right), timer 150, scale 0, work
    // area 0, full screen 1, walk on windows 0, cats 1, tray icon 1, an empty Pet and the hide
    // key, as the expected map shows.
    saved_settings = Settings{2, 1, 2, 3, 4, 150, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
    write_fixture(path, "[Setup]\r\nTimer=150\r\n");
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextA(dialog, IDC_SPEED, "200");
    press_ok(dialog);
    EXPECT_FALSE(IsWindow(dialog));
    std::map<std::string, std::string> expected = {
        {"Mode", "2"},        {"Top Margin", "1"},   {"Bottom Margin", "2"},
        {"Left Margin", "3"}, {"Right Margin", "4"}, {"Timer", "200"},
        {"Scale", "0"},       {"Work Area", "0"},    {"Full Screen", "1"},
        {"Walk On Windows", "0"}, {"Cats", "1"},  {"Pet", ""},
        {"Tray Icon", "1"},   {"Hide Key", "Ctrl+Alt+Shift+M"},
    };
    // The maps must be equal, so the file holds no key other than these.
    EXPECT_EQ(expected, file_keys(path)) << read_whole_file(path);
}

// The dialog shows no Pet: an OK that changes the speed writes the file's Pet back as it was
// read, in any alphabet, and the run reads it so again. The file has a UTF-8 mark: without
// one, Windows reads it in the ANSI code page.
TEST_F(OptionDialog, OkKeepsTheFilesPet)
{
    // The names are plain, mixed with non-Latin letters, and padded with blanks and single quotes;
    // each is written inside double quotes and must read back as the text between them.
    for (const char *pet : {"tabby, moon", "Котик, tabby", " 'tabby' "}) {
        SCOPED_TRACE(pet);
        write_fixture(path, "\xef\xbb\xbf[Setup]\r\nTimer=150\r\nPet=\"" + std::string(pet) + "\"\r\n");
        // read_settings fills saved_settings from the file, so the dialog opens over the file's
        // Pet.
        read_settings();
        EXPECT_STREQ(pet, saved_settings.pet);
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        SetDlgItemTextA(dialog, IDC_SPEED, "200");
        press_ok(dialog);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(200, saved_settings.timer);
        // saved_settings goes back to the defaults before the second read, so the Pet and the
        // timer checked next can only come from the file.
        set_default_settings(&saved_settings);
        read_settings();
        EXPECT_STREQ(pet, saved_settings.pet) << read_whole_file(path);
        EXPECT_EQ(200, saved_settings.timer);
    }
}

TEST_F(OptionDialog, TheLastCheckedButtonGivesTheMode)
{
    struct row {
        int32_t saved_mode;
        int memory, cpu, normal;  // checks set by the user (1000, 1001, 1006)
        int32_t stored_mode;
    } rows[] = {
        {3, 0, 0, 0, 3},  // nothing selected: the odd mode stays
        {3, 0, 0, 1, 0},
        {1, 0, 1, 0, 2},
        {2, 1, 0, 0, 1},
        {0, 1, 1, 0, 2},  // two checked: the later in the order 1000, 1001, 1006 wins
        {1, 1, 0, 1, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("saved mode " + std::to_string(r.saved_mode) + ", checks " +
                     std::to_string(r.memory) + std::to_string(r.cpu) + std::to_string(r.normal));
        set_default_settings(&saved_settings);
        saved_settings.mode = r.saved_mode;
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        // CheckDlgButton sets each button directly, without the radio group clearing the others,
        // so two buttons can be checked at once.
        CheckDlgButton(dialog, IDC_MODE_MEMORY, r.memory);
        CheckDlgButton(dialog, IDC_MODE_CPU, r.cpu);
        CheckDlgButton(dialog, IDC_MODE_NORMAL, r.normal);
        SetDlgItemTextA(dialog, IDC_SPEED, "151");  // something to write, whatever the mode
        press_ok(dialog);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(r.stored_mode, saved_settings.mode);
        // The mode must appear in the file as well as in saved_settings.
        EXPECT_EQ(std::to_string(r.stored_mode), file_keys(path)["Mode"]);
    }
}

TEST_F(OptionDialog, OpensOnlyOnceAndAgainAfterClosing)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextA(dialog, IDC_TOP_MARGIN, "7");
    // A second request while the dialog is open leaves it as it is, with the typed "7" in place.
    open_option_dialog(owner);
    EXPECT_EQ(1, count_option_dialogs());
    EXPECT_EQ("7", field_text(dialog, IDC_TOP_MARGIN)) << "the open dialog is left alone";
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0, count_option_dialogs());
    EXPECT_EQ(1, asking_opens_a_dialog()) << "no dialog opens after closing";
    // After the cancel the opener creates a dialog again.
    EXPECT_NE(nullptr, open());
}

TEST_F(OptionDialog, CancelReadsNothingAndOtherCommandsDoNothing)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextA(dialog, IDC_TOP_MARGIN, "-1");
    SetDlgItemTextA(dialog, IDC_SPEED, "5");
    // A notification code in the high word, or an id other than OK or Cancel, must not close the
    // dialog, so only a plain IDOK or IDCANCEL acts.
    const WPARAM ignored[] = {MAKEWPARAM(IDOK, 1), MAKEWPARAM(IDCANCEL, 1), IDC_SPEED};
    for (WPARAM command : ignored) {
        SendMessageA(dialog, WM_COMMAND, command, 0);
        EXPECT_TRUE(IsWindow(dialog)) << "command 0x" << std::hex << command;
    }
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(1, asking_opens_a_dialog()) << "no dialog opens after closing";
    EXPECT_EQ(0u, recorded_boxes.size()) << describe_recorded_boxes();
    // 150 is the default speed, so nothing typed reached saved_settings and no file was written.
    EXPECT_EQ(150, saved_settings.timer);
    EXPECT_EQ("(missing)", read_whole_file(path));
}

// Keys posted to the focused control reach the dialog only through the dialog routing of
// the message loop.
TEST_F(OptionDialog, TabEnterAndEscapeWorkThroughTheMessageLoop)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    ASSERT_EQ(GetDlgItem(dialog, IDOK), GetFocus());
    // The key is posted, not sent, so it reaches the dialog only when pump_for runs the program's
    // message loop for 300 ms.
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    pump_for(300);
    EXPECT_EQ(GetDlgItem(dialog, IDCANCEL), GetFocus()) << "Tab goes from OK to Cancel";

    PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    // pump_until keeps the loop running until the dialog is gone or 2000 ms have passed.
    pump_until([&] { return !IsWindow(dialog); }, 2000);
    EXPECT_FALSE(IsWindow(dialog)) << "Escape closes";
    EXPECT_EQ(1, asking_opens_a_dialog()) << "no dialog opens after closing";

    dialog = open();
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextA(dialog, IDC_SPEED, "300");
    // Enter in an edit field goes to the default button, OK, which saves the typed 300 and closes.
    PostMessageA(GetDlgItem(dialog, IDC_SPEED), WM_KEYDOWN, VK_RETURN, 0);
    pump_until([&] { return !IsWindow(dialog); }, 2000);
    EXPECT_FALSE(IsWindow(dialog)) << "Enter in a field is OK";
    EXPECT_EQ(300, saved_settings.timer);
}

// A file that cannot be written must not lose the accepted change without a word: the user
// is told, the dialog stays open with the entries, and OK tries again once it can be written.
TEST_F(OptionDialog, SettingsThatCannotBeSavedAreReported)
{
    // Each obstacle stops the write in its own way and leads to its own message.
    enum obstacle { read_only_file, file_held_by_another_program, missing_folder };
    struct row {
        const char *what;
        obstacle kind;
        const char *text;  // the box names what blocks the save: the file, or its folder
    } rows[] = {
        {"read-only file", read_only_file, file_read_only},
        {"file held open without sharing", file_held_by_another_program, file_in_use},
        {"missing folder", missing_folder, save_failed},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        set_default_settings(&saved_settings);
        recorded_boxes.clear();
        // The missing-folder row points the settings path into a subfolder that is only created
        // later in the row.
        use_path(folder + (r.kind == missing_folder ? "\\gone\\mpaws.ini" : "\\mpaws.ini"));
        HANDLE held = INVALID_HANDLE_VALUE;
        if (r.kind != missing_folder)
            write_fixture(path, "[Setup]\r\nTimer=150\r\n");
        if (r.kind == read_only_file) {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
            // If the read-only file still opens for writing, the obstacle cannot be made here, and
            // the row checks only that the program reads it as read-only.
            HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                       0, NULL);
            if (probe != INVALID_HANDLE_VALUE) {
                // Under Wine a superuser writes read-only files all the same: the save
                // succeeds, and only the reading of the obstacle can be checked.
                CloseHandle(probe);
                EXPECT_EQ(settings_file_read_only, settings_file_blocked());
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                printf("note: read-only files can be written here (superuser?); row left out\n");
                continue;
            }
        }
        if (r.kind == file_held_by_another_program) {
            // Share mode 0 holds the file exclusively, so the program's own open fails with a
            // sharing error until the handle is closed.
            held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                               0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        SetDlgItemTextA(dialog, IDC_SPEED, "200");
        press_ok(dialog);
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(r.text, recorded_boxes[0].text);
        EXPECT_EQ((UINT)MB_ICONERROR, recorded_boxes[0].icon);
        EXPECT_EQ(dialog, recorded_boxes[0].owner);
        EXPECT_TRUE(IsWindow(dialog));
        // The failed save keeps the dialog open, so a second request is still refused.
        EXPECT_EQ(0, asking_opens_a_dialog()) << "a second dialog was opened";
        EXPECT_EQ("200", field_text(dialog, IDC_SPEED));
        // saved_settings changes only after a successful write, so it keeps the 150 that the file
        // holds.
        EXPECT_EQ(150, saved_settings.timer) << "the saved copy keeps what the file holds";

        // The obstacle is removed and OK pressed again; the box count staying at 1 shows that the
        // retry raised no new box.
        if (r.kind == read_only_file)
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        else if (r.kind == file_held_by_another_program)
            CloseHandle(held);
        else
            CreateDirectoryA((folder + "\\gone").c_str(), NULL);
        press_ok(dialog);
        EXPECT_FALSE(IsWindow(dialog)) << "the second OK writes and closes";
        EXPECT_EQ(200, saved_settings.timer);
        EXPECT_EQ("200", file_keys(path)["Timer"]);
        EXPECT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        // The file is deleted and the cache flushed so the next row starts with no file.
        DeleteFileA(path.c_str());
        WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());
        if (r.kind == missing_folder)
            RemoveDirectoryA((folder + "\\gone").c_str());
    }
    // The path is set back so TearDown deletes the file from the test's folder before removing
    // that folder.
    use_path(folder + "\\mpaws.ini");
}

// A save that fails at any of its steps (the copy, any key, the replace) is reported like any
// other failed save, and leaves the file byte for byte, the saved copy equal to it and nothing
// beside it. The first step number past the last fails nothing, and that OK saves.
TEST_F(OptionDialog, ASaveFailingAtAnyStepLeavesFileAndSavedCopyAsTheyWere)
{
    // The ';' line, the unknown Note key and the [Other] section must survive both every failed
    // save and the final one.
    const std::string fixture = "; mine\r\n[Setup]\r\nMode=2\r\nTop Margin=5\r\nTimer=300\r\n"
                                "Note=kept\r\n[Other]\r\nMode=9\r\n";
    // settings_write_failing_step makes the save's step with that number fail; steps are tried
    // from 1 upward until a number fails nothing.
    int step = 1;
    for (;; step++) {
        SCOPED_TRACE("failing step " + std::to_string(step));
        // The bound ends the loop if no step ever lets the dialog close.
        ASSERT_LT(step, 100) << "the injected failure is never reached";
        write_fixture(path, fixture);
        // read_settings makes saved_settings equal to the file, and from_file keeps that copy to
        // compare with after the failure.
        read_settings();
        Settings from_file = saved_settings;
        recorded_boxes.clear();
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        SetDlgItemTextA(dialog, IDC_SPEED, "200");
        settings_write_failing_step = step;
        press_ok(dialog);
        // The failure is armed only for this OK, so cancelling and later saves write normally.
        settings_write_failing_step = 0;
        // A closed dialog means the save succeeded, so step is now the first number past the
        // save's last step.
        if (!IsWindow(dialog))
            break;
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(save_failed, recorded_boxes[0].text);
        EXPECT_EQ(dialog, recorded_boxes[0].owner);
        EXPECT_EQ(describe(from_file), describe(saved_settings));
        EXPECT_EQ(fixture, read_whole_file(path));
        // folder_listing must show only mpaws.ini: the copy made for the save was removed after
        // the failure.
        EXPECT_EQ("mpaws.ini", folder_listing(folder)) << "a copy was left behind";
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    // Steps 1 to N+2 each failed, where N is the number of keys, so the loop stops at N+3; with
    // the 14 keys of the expected map above, that is 17.
    EXPECT_EQ(settings_key_count + settings_text_key_count + 3, step) << "the copy, each key and the replace each failed";
    EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
    EXPECT_EQ(200, saved_settings.timer);
    std::map<std::string, std::string> keys = file_keys(path);
    EXPECT_EQ("200", keys["Timer"]);
    EXPECT_EQ("kept", keys["Note"]);
    EXPECT_EQ("mpaws.ini", folder_listing(folder));
}

// The desktop's controls show the saved values as the program reads them and write what
// the user switched; the older controls keep their places above them.
TEST_F(OptionDialog, DesktopControlsShowAndWriteTheirKeys)
{
    // Scale 2 and cats 5 go in the fields; work area 0, full screen 1 and walk on windows 0 set
    // the check boxes.
    saved_settings = Settings{1, 0, 0, 0, 0, 150, 2, 0, 1, 0, 5, 1, "", "Ctrl+Alt+Shift+M"};
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("2", field_text(dialog, IDC_SCALE));
    EXPECT_EQ("5", field_text(dialog, IDC_CATS));
    EXPECT_EQ((UINT)BST_UNCHECKED, IsDlgButtonChecked(dialog, IDC_WORK_AREA));
    EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(dialog, IDC_FULL_SCREEN));
    EXPECT_EQ((UINT)BST_UNCHECKED, IsDlgButtonChecked(dialog, IDC_WALK_ON_WINDOWS));
    RECT speed, scale;
    GetWindowRect(GetDlgItem(dialog, IDC_SPEED), &speed);
    GetWindowRect(GetDlgItem(dialog, IDC_SCALE), &scale);
    // Screen rectangles are compared, so the scale field must start below the bottom of the speed
    // field.
    EXPECT_GT(scale.top, speed.bottom) << "the new controls go below the old ones";

    CheckDlgButton(dialog, IDC_WORK_AREA, BST_CHECKED);
    CheckDlgButton(dialog, IDC_FULL_SCREEN, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_WALK_ON_WINDOWS, BST_CHECKED);
    SetDlgItemTextA(dialog, IDC_SCALE, "0");
    SetDlgItemTextA(dialog, IDC_CATS, "12");
    press_ok(dialog);
    EXPECT_FALSE(IsWindow(dialog)) << describe_recorded_boxes();
    std::map<std::string, std::string> keys = file_keys(path);
    EXPECT_EQ("0", keys["Scale"]) << read_whole_file(path);
    EXPECT_EQ("12", keys["Cats"]) << read_whole_file(path);
    EXPECT_EQ("1", keys["Work Area"]) << read_whole_file(path);
    EXPECT_EQ("0", keys["Full Screen"]) << read_whole_file(path);
    EXPECT_EQ("1", keys["Walk On Windows"]) << read_whole_file(path);
}

// The tray box shows the file's Tray Icon as the program reads it (on unless 0) and writes
// 0 or 1 only when switched: left as shown, an odd value stays as the file has it.
TEST_F(OptionDialog, TrayIconBoxShowsAndWritesTrayIcon)
{
    // Any non-zero value in the file shows as checked; left checked, the 5 is written back as it
    // was, and switched, the box writes 0 or 1.
    struct row {
        int32_t in_file;
        UINT shown;
        UINT set_to;
        const char *written;
    } rows[] = {
        {1, BST_CHECKED, BST_UNCHECKED, "0"},  {0, BST_UNCHECKED, BST_CHECKED, "1"},
        {5, BST_CHECKED, BST_UNCHECKED, "0"},  {5, BST_CHECKED, BST_CHECKED, "5"},
        {0, BST_UNCHECKED, BST_UNCHECKED, "0"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("Tray Icon=" + std::to_string(r.in_file) + " set to " + std::to_string(r.set_to));
        set_default_settings(&saved_settings);
        saved_settings.tray_icon = r.in_file;
        // Timer 150 makes the typed 160 a change, so OK writes the file in every row.
        saved_settings.timer = 150;
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(r.shown, IsDlgButtonChecked(dialog, IDC_TRAY_ICON));
        CheckDlgButton(dialog, IDC_TRAY_ICON, r.set_to);
        SetDlgItemTextA(dialog, IDC_SPEED, "160");  // a change, so that OK writes the file
        press_ok(dialog);
        EXPECT_FALSE(IsWindow(dialog)) << describe_recorded_boxes();
        EXPECT_EQ(r.written, file_keys(path)["Tray Icon"]) << read_whole_file(path);
        // saved_settings takes the same value that the file got.
        EXPECT_EQ(atoi(r.written), saved_settings.tray_icon);
    }
}

// --- the Pet row: the packs beside the exe -------------------------------------------------

// pets\ beside the test's exe, with a folder per entry of folders (a pet.ini holding the
// given Name, none for an empty one), removed again by the destructor.
struct pack_folders_beside_exe {
    std::string pets;
    std::vector<std::string> made;

    pack_folders_beside_exe(const std::vector<std::pair<std::string, std::string>> &folders)
    {
        char exe[MAX_PATH];
        GetModuleFileNameA(NULL, exe, sizeof exe);
        pets = exe;
        // The exe's file name is cut at the last backslash, so pets sits in the exe's folder.
        pets = pets.substr(0, pets.rfind('\\')) + "\\pets";
        CreateDirectoryA(pets.c_str(), NULL);
        for (const auto &folder : folders) {
            std::string path = pets + "\\" + folder.first;
            CreateDirectoryA(path.c_str(), NULL);
            made.push_back(path);
            // An empty name makes a folder with no pet.ini in it.
            if (folder.second.empty())
                continue;
            FILE *file = fopen((path + "\\pet.ini").c_str(), "wb");
            if (file) {
                // Each pet.ini holds a [Pet] section with the Name and a 32 by 32 cell.
                fprintf(file, "[Pet]\r\nName=%s\r\nCell Width=32\r\nCell Height=32\r\n",
                        folder.second.c_str());
                fclose(file);
            }
        }
        FILE *file = fopen((pets + "\\plain.txt").c_str(), "wb");  // a file, not a pack
        if (file)
            fclose(file);
    }
    ~pack_folders_beside_exe()
    {
        // Only what the constructor made is removed; RemoveDirectoryA leaves pets in place if
        // anything else is in it.
        for (const std::string &path : made) {
            DeleteFileA((path + "\\pet.ini").c_str());
            RemoveDirectoryA(path.c_str());
        }
        DeleteFileA((pets + "\\plain.txt").c_str());
        RemoveDirectoryA(pets.c_str());
    }
};

static std::vector<std::string> combo_items(HWND dialog, int id)
{
    std::vector<std::string> items;
    // An item whose text would not fit the 256-byte buffer comes back empty instead of being read.
    LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; k++) {
        char text[256] = "";
        if (SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, (WPARAM)k, 0) < (LRESULT)sizeof text)
            SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, (WPARAM)k, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

static std::string combo_shown(HWND dialog, int id)
{
    // CB_GETCURSEL gives -1 when nothing is selected, which shows as "(none)".
    LRESULT at = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    std::vector<std::string> items = combo_items(dialog, id);
    return at >= 0 && at < (LRESULT)items.size() ? items[at] : "(none)";
}

// Chooses the item with that text as a user does: the selection, then its notification.
static void choose_item(HWND dialog, int id, const std::string &text)
{
    std::vector<std::string> items = combo_items(dialog, id);
    for (size_t k = 0; k < items.size(); k++) {
        if (items[k] != text)
            continue;
        // CB_SETCURSEL sent by a program raises no notification, so CBN_SELCHANGE is sent to the
        // dialog as the combo box does for a user's choice.
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, k, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     (LPARAM)GetDlgItem(dialog, id));
        return;
    }
    // A missing item fails the test without stopping it.
    ADD_FAILURE() << "no item '" << text << "' in control " << id;
}

static std::string pets_of_cats(const char *list, int count)
{
    std::string text;
    for (int k = 0; k < count; k++) {
        char name[80];
        // Each of the first count cats gets its pet from pet_for_cat; an empty name shows as "-"
        // and the names are joined with commas.
        pet_for_cat(list, k, name, sizeof name);
        text += (k ? "," : "") + std::string(name[0] ? name : "-");
    }
    return text;
}

// The packs listed by Name, sorted, the folder named only where two share a Name; a folder
// that is no Pet name is left out; a saved name no folder answers to is kept as it is; "All"
// chooses for every cat, a number for that cat alone, and OK keeps the choice in Pet.
TEST_F(OptionDialog, PetRowListsThePacksBesideTheExeAndEditsPet)
{
    // Two folders share the Name Pip, one has no pet.ini, and one has a comma in its folder name;
    // the Comma pack is missing from the expected list.
    pack_folders_beside_exe packs(
        {{"pip", "Pip"}, {"zed", "Alpha"}, {"pip2", "Pip"}, {"noname", ""}, {"a,b", "Comma"}});
    // The saved Pet names the pack folder zed for cat 1 and the name gone, which no folder has,
    // for cat 2.
    snprintf(saved_settings.pet, sizeof saved_settings.pet, "zed,gone");
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    std::vector<std::string> pets = {"Moony (built-in)", "Alpha", "noname", "Pip (pip)",
                                     "Pip (pip2)"};
    // The built-in pet comes first, then the packs sorted by what they show; the folder is added
    // only to the two Pips, and a folder without a Name shows its folder name.
    EXPECT_EQ(pets, combo_items(dialog, IDC_PET));
    std::vector<std::string> cats = {"All"};
    for (int k = 1; k <= 16; k++)
        cats.push_back(std::to_string(k));
    EXPECT_EQ(cats, combo_items(dialog, IDC_PET_CAT));
    EXPECT_EQ("All", combo_shown(dialog, IDC_PET_CAT));
    EXPECT_EQ("Alpha", combo_shown(dialog, IDC_PET)) << "All shows cat 1's pet";

    choose_item(dialog, IDC_PET_CAT, "3");
    // The list has two names, so cat 3 takes the last one: "gone".
    EXPECT_EQ("gone", combo_shown(dialog, IDC_PET)) << "a name no folder answers to, as it is";
    // With cat 3 selected, the choice changes only cat 3; cat 2 still shows gone.
    choose_item(dialog, IDC_PET, "Pip (pip2)");
    choose_item(dialog, IDC_PET_CAT, "2");
    EXPECT_EQ("gone", combo_shown(dialog, IDC_PET));
    choose_item(dialog, IDC_PET_CAT, "3");
    EXPECT_EQ("Pip (pip2)", combo_shown(dialog, IDC_PET));
    press_ok(dialog);
    EXPECT_FALSE(IsWindow(dialog)) << describe_recorded_boxes();
    // Cats 4 and 5, past the three stored names, take the last one again, so gone.
    EXPECT_EQ("zed,gone,pip2,gone,gone", pets_of_cats(saved_settings.pet, 5));

    dialog = open();
    ASSERT_NE(nullptr, dialog);
    // The dialog opens with All selected, so the built-in choice goes to every cat; cat 3 then
    // gets noname alone.
    choose_item(dialog, IDC_PET, "Moony (built-in)");
    choose_item(dialog, IDC_PET_CAT, "3");
    EXPECT_EQ("Moony (built-in)", combo_shown(dialog, IDC_PET)) << "All chose for every cat";
    choose_item(dialog, IDC_PET, "noname");
    press_ok(dialog);
    EXPECT_FALSE(IsWindow(dialog)) << describe_recorded_boxes();
    // The built-in pet is stored as an empty name, which shows as "-".
    EXPECT_EQ("-,-,noname,-", pets_of_cats(saved_settings.pet, 4));

    // Cancel keeps the saved Pet whatever was chosen.
    dialog = open();
    ASSERT_NE(nullptr, dialog);
    choose_item(dialog, IDC_PET, "Alpha");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ("-,-,noname,-", pets_of_cats(saved_settings.pet, 4));
}

// --- starting at login: the Run value of the test's own prefix ---------------------------

static const wchar_t run_key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The value name under the current user's Run key that the dialog reads and writes.
static const wchar_t run_value[] = L"Moony Paws";

// The value as the registry holds it, "(none)" when there is none, as UTF-8 for messages.
static std::string run_value_text(void)
{
    wchar_t data[1024] = L"";
    // The size leaves room for one terminating character inside the buffer.
    DWORD size = sizeof data - sizeof data[0], type = 0;
    // RRF_RT_ANY accepts a value of any type, and RRF_NOEXPAND returns an expandable string as
    // stored; any type other than REG_SZ is marked in the text.
    if (RegGetValueW(HKEY_CURRENT_USER, run_key, run_value, RRF_RT_ANY | RRF_NOEXPAND, &type,
                     data, &size) != ERROR_SUCCESS)
        return "(none)";
    char text[2048];
    WideCharToMultiByte(CP_UTF8, 0, data, -1, text, sizeof text, NULL, NULL);
    return std::string(type == REG_SZ ? "" : "(not a string) ") + text;
}

static void set_run_value(const std::wstring &command)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, run_key, 0, NULL, 0, KEY_SET_VALUE,
                                             NULL, &key, NULL));
    // The size in bytes includes the terminating null.
    RegSetValueExW(key, run_value, 0, REG_SZ, (const BYTE *)command.c_str(),
                   (DWORD)((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

static void delete_run_value(void)
{
    HKEY key;
    // With no Run key there is no value to delete.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, run_key, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, run_value);
    RegCloseKey(key);
}

static std::wstring quoted_own_path(void)
{
    wchar_t path[MAX_PATH * 2];
    GetModuleFileNameW(NULL, path, MAX_PATH * 2);
    // The exe's full path in double quotes, the command a checked box is expected to store.
    return L"\"" + std::wstring(path) + L"\"";
}

static std::string utf8(const std::wstring &text)
{
    char bytes[2048];
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes, NULL, NULL);
    return bytes;
}

// The box shows whether the Run value names this exe, read as the dialog opens; OK writes
// or removes the value only when the user changed the box, and leaves mpaws.ini alone.
TEST_F(OptionDialog, StartAtLoginShowsAndChangesTheRunValue)
{
    const std::wstring own = quoted_own_path();
    std::wstring upper = own;
    // The same path in capitals still counts as this exe and, left checked, is kept as written.
    CharUpperW(&upper[0]);
    const std::wstring other = L"\"C:\\Other folder\\moony-paws.exe\"";
    struct row {
        const char *what;
        const std::wstring *before;  // none: no value
        UINT shown;
        UINT set_to;                 // the box as the user leaves it
        const std::wstring *after;   // none: no value
    } rows[] = {
        {"no value, checked", NULL, BST_UNCHECKED, BST_CHECKED, &own},
        {"no value, left", NULL, BST_UNCHECKED, BST_UNCHECKED, NULL},
        {"this exe, cleared", &own, BST_CHECKED, BST_UNCHECKED, NULL},
        {"this exe, left", &own, BST_CHECKED, BST_CHECKED, &own},
        {"this exe in capitals, left", &upper, BST_CHECKED, BST_CHECKED, &upper},
        {"another copy, left alone", &other, BST_UNCHECKED, BST_UNCHECKED, &other},
        {"another copy, replaced by this one", &other, BST_UNCHECKED, BST_CHECKED, &own},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        recorded_boxes.clear();
        // Every row starts with no value, then sets the one it needs.
        delete_run_value();
        if (r.before)
            set_run_value(*r.before);
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(r.shown, IsDlgButtonChecked(dialog, IDC_START_AT_LOGIN)) << run_value_text();
        CheckDlgButton(dialog, IDC_START_AT_LOGIN, r.set_to);
        press_ok(dialog);
        EXPECT_FALSE(IsWindow(dialog)) << describe_recorded_boxes();
        // The value must match exactly, or be gone where the row expects none.
        EXPECT_EQ(r.after ? utf8(*r.after) : "(none)", run_value_text());
        // Only the box changed, so no settings file is created.
        EXPECT_EQ("(missing)", read_whole_file(path)) << "not a key of the settings file";
    }
    // The value is removed so no Run entry outlasts the test.
    delete_run_value();
}
