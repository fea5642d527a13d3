// Pet packs in the Windows program: the files of a pack read through Win32 as the engine
// asks (bounded, no folder or link taken for a file, paths of any length and alphabet),
// pets\NAME found beside the exe, a pack written back, and a pack's cat drawn on real GDI
// in every display mode: its cells from the sheet at the scale, mirrored, its window the
// cell's size (not square) and shaped by the alpha.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/pack.h"
#include "behaviour/platform.h"
#include "behaviour/png_reader.h"
#include "win32/drawing_surfaces.h"
#include "win32/pack_files.h"
#include "win32/pack_pictures.h"
#include "win32/pet_picture.h"
#include "win32/pet_shape.h"
#include "win32/program.h"
#include "support/gdi_objects.h"
#include "support/message_recorder.h"
#include "support/pixels.h"
#include "support/test_pet.h"

static std::string utf8(const std::wstring &text)
{
    char bytes[4096];
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes, NULL, NULL);
    return bytes;
}

// A folder of its own under the temporary folder, in the long form so that its nested
// folders may pass MAX_PATH; removed with everything in it.
struct temporary_folder {
    std::wstring path;
    std::vector<std::wstring> files, folders;

    temporary_folder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static int serial;
        path = std::wstring(L"\\\\?\\") + temp + L"moony-packs-" +
               std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
        make_folder(path);
    }
    ~temporary_folder()
    {
        for (auto it = files.rbegin(); it != files.rend(); ++it)
            DeleteFileW(it->c_str());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            RemoveDirectoryW(it->c_str());
    }
    void make_folder(const std::wstring &folder)
    {
        CreateDirectoryW(folder.c_str(), NULL);
        folders.push_back(folder);
    }
    void write(const std::wstring &file, const std::string &bytes)
    {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle) << utf8(file);
        DWORD written = 0;
        WriteFile(handle, bytes.data(), (DWORD)bytes.size(), &written, NULL);
        CloseHandle(handle);
        files.push_back(file);
    }
};

// Each file of a pack as read: exactly its bytes up to the limit, nothing of one over it,
// and the kinds of thing that are not a plain file refused.
TEST(PackFiles, EachFileReadWholeButBounded)
{
    temporary_folder folder;
    std::string exact(100, 'x'), over(101, 'y');
    exact[99] = 'E';
    folder.write(folder.path + L"\\exact", exact);
    folder.write(folder.path + L"\\over", over);
    folder.write(folder.path + L"\\empty", "");
    folder.make_folder(folder.path + L"\\a-folder");
    const struct {
        const char *name;
        int missing, too_large;
        const char *refused;
        std::string bytes;
    } cases[] = {
        {"exact", 0, 0, nullptr, exact},
        {"over", 0, 1, nullptr, ""},
        {"empty", 0, 0, nullptr, ""},
        {"absent", 1, 0, nullptr, ""},
        {"a-folder", 0, 0, "not a plain file", ""},
    };
    std::string base = utf8(folder.path);
    for (const auto &c : cases) {
        pack_file file;
        char *buffer = nullptr;
        read_pack_file(base.c_str(), c.name, 100, &file, &buffer);
        EXPECT_EQ(c.missing, file.missing) << c.name;
        EXPECT_EQ(c.too_large, file.too_large) << c.name;
        EXPECT_STREQ(c.refused, file.refused) << c.name;
        EXPECT_EQ(c.bytes, file.data ? std::string(file.data, file.size) : std::string()) << c.name;
        if (!c.missing && !c.refused) {
            EXPECT_NE(nullptr, file.data) << c.name << ": present files have data";
        }
        block_free(buffer);
    }
}

// The engine's call on a folder whose path is longer than MAX_PATH and holds letters of
// several alphabets, given with forward slashes too; and on no folder at all.
TEST(PackFiles, FoldersOfAnyLengthAndAlphabet)
{
    temporary_folder folder;
    std::wstring deep = folder.path;
    for (int k = 0; k < 4; k++) {
        deep += L"\\" + std::wstring(70, (wchar_t)(L'a' + k));
        folder.make_folder(deep);
    }
    deep += L"\\K\u00fcken-\u3072\u3088\u3053";
    folder.make_folder(deep);
    ASSERT_GT(deep.size(), 300u);
    folder.write(deep + L"\\pet.ini", "[Pet]\nName=Chick\n");
    folder.write(deep + L"\\script.txt", "[Action 1]\n");
    folder.write(deep + L"\\sheet.png", std::string(7, '\x89'));

    std::string path = utf8(deep.substr(4));  // without \\?\: the reader makes it long
    std::string slashes = path;
    for (char &c : slashes)
        if (c == '\\')
            c = '/';
    for (const std::string &given : {path, slashes, utf8(deep)}) {
        static pack_messages messages;
        clear_pack_messages(&messages);
        pack_files files;
        void *kept = nullptr;
        ASSERT_EQ(1, platform_read_pack_files(given.c_str(), &files, &kept, &messages)) << given;
        EXPECT_EQ("[Pet]\nName=Chick\n", std::string(files.ini.data, files.ini.size)) << given;
        EXPECT_EQ(11u, files.script.size) << given;
        EXPECT_EQ(7u, files.sheet.size) << given;
        EXPECT_EQ(0, messages.count) << messages.lines[0];
        platform_free_pack_files(kept);
    }

    static pack_messages messages;
    clear_pack_messages(&messages);
    pack_files files;
    void *kept = nullptr;
    std::string nowhere = utf8(folder.path.substr(4)) + "\\nowhere";
    EXPECT_EQ(0, platform_read_pack_files(nowhere.c_str(), &files, &kept, &messages));
    EXPECT_EQ(nullptr, kept);
    ASSERT_EQ(1, messages.count);
    EXPECT_NE(nullptr, strstr(messages.lines[0], "cannot open the folder")) << messages.lines[0];
    platform_free_pack_files(nullptr);  // takes none too
}

// pets\NAME beside the exe, and nothing for a name no folder answers to.
TEST(PackFiles, PacksAreFoundBesideTheExe)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(NULL, exe, MAX_PATH);
    std::wstring pets = exe;
    pets = pets.substr(0, pets.rfind(L'\\')) + L"\\pets";
    bool made_pets = CreateDirectoryW(pets.c_str(), NULL) != 0;
    std::wstring tiny = pets + L"\\tiny-\u00e9t\u00e9";
    ASSERT_TRUE(CreateDirectoryW(tiny.c_str(), NULL));
    char folder[4096];
    std::string name = utf8(L"tiny-\u00e9t\u00e9");
    EXPECT_EQ(1, platform_find_pack(name.c_str(), folder, sizeof folder));
    EXPECT_EQ(utf8(tiny), folder);
    EXPECT_EQ(0, platform_find_pack("absent", folder, sizeof folder));
    EXPECT_STREQ("", folder);
    EXPECT_EQ(0, platform_find_pack(name.c_str(), folder, 8)) << "a path that would not fit";
    RemoveDirectoryW(tiny.c_str());
    if (made_pets)
        RemoveDirectoryW(pets.c_str());
}

TEST(PackFiles, AWrittenPackReadsBackByteForByte)
{
    temporary_folder folder;
    std::string target = utf8(folder.path) + "\\written";
    written_pack pack;
    char ini[] = "[Pet]\r\nName=W\r\n", script[] = "[Action 1]\r\n";
    uint8_t sheet[] = {1, 2, 3, 0, 255};
    pack.ini = ini;
    pack.ini_size = sizeof ini - 1;
    pack.script = script;
    pack.script_size = sizeof script - 1;
    pack.sheet = sheet;
    pack.sheet_size = sizeof sheet;
    char error[600] = "";
    ASSERT_EQ(1, write_pack_files(target.c_str(), &pack, error, sizeof error)) << error;
    std::wstring written = folder.path + L"\\written";
    folder.folders.push_back(written);
    for (const wchar_t *name : {L"\\pet.ini", L"\\script.txt", L"\\sheet.png"})
        folder.files.push_back(written + name);
    static pack_messages messages;
    clear_pack_messages(&messages);
    pack_files files;
    void *kept = nullptr;
    ASSERT_EQ(1, platform_read_pack_files(target.c_str(), &files, &kept, &messages));
    EXPECT_EQ(std::string(ini), std::string(files.ini.data, files.ini.size));
    EXPECT_EQ(std::string(script), std::string(files.script.data, files.script.size));
    EXPECT_EQ(std::string((char *)sheet, sizeof sheet), std::string(files.sheet.data, files.sheet.size));
    platform_free_pack_files(kept);

    // Into a file, as if it were a folder: refused with the reason.
    folder.write(folder.path + L"\\a-file", "");
    std::string into_file = utf8(folder.path) + "\\a-file\\cat";
    EXPECT_EQ(0, write_pack_files(into_file.c_str(), &pack, error, sizeof error));
    EXPECT_NE(nullptr, strstr(error, "cannot make the folder")) << error;
}

// ---- drawing

enum { cell_width = 20, cell_height = 16, cells = 2 };

// Cell 0: a colour for every pixel, transparent in its right-hand quarter and in a hole;
// cell 1: opaque where x + y is even, so that every shape strip is one pixel high. A pixel
// yellow as the built-in cat's key colour is part of the pet here.
static void pack_pixel(int cell, int x, int y, uint8_t *rgba)
{
    int inside = cell == 0 ? x < 15 && !(x == 5 && y == 5) : (x + y) % 2 == 0;
    rgba[0] = (uint8_t)(cell == 0 && x == 1 && y == 1 ? 255 : 10 + x * 10);
    rgba[1] = (uint8_t)(cell == 0 && x == 1 && y == 1 ? 255 : 20 + y * 10);
    rgba[2] = (uint8_t)(cell == 0 && x == 1 && y == 1 ? 0 : 100 + cell * 100);
    rgba[3] = inside ? (uint8_t)(128 + (x % 3)) : (uint8_t)(127 - y);
}

// The pack's three files in folder: two cells side by side.
static void write_test_pack(temporary_folder &folder, const std::wstring &path)
{
    folder.make_folder(path);
    folder.write(path + L"\\pet.ini", "[Pet]\nName=Test\nCell Width=20\nCell Height=16\n");
    folder.write(path + L"\\script.txt",
                 "[Action 1]\nImages = 1,2,r1,r2\nNext = 1-100\n\n[About]\n1,r2\n");
    std::vector<uint8_t> rgba(cell_width * cells * cell_height * 4);
    for (int y = 0; y < cell_height; y++)
        for (int x = 0; x < cell_width * cells; x++)
            pack_pixel(x / cell_width, x % cell_width, y, &rgba[(y * cell_width * cells + x) * 4]);
    size_t size = 0;
    uint8_t *png = write_png_rgba(rgba.data(), cell_width * cells, cell_height, &size);
    ASSERT_NE(nullptr, png);
    folder.write(path + L"\\sheet.png", std::string((char *)png, size));
    block_free(png);
}

static int inside_cell(const pet_art_record &art, int cell, int mirrored, int scale, int x, int y,
                       uint32_t *rgb)
{
    int sx = x / scale, sy = y / scale;
    if (mirrored)
        sx = art.cell_width - 1 - sx;
    return pack_art_pixel(&art, cell, sx, sy, rgb);
}

static uint32_t backdrop_pattern(int x, int y) { return rgb_pixel(x * 3, y * 5, 77); }

// Every cell, as drawn and mirrored, at the run's scale: the pack's colours inside the
// alpha (the key colour too), the backdrop outside it over a backdrop; the shape exactly the
// pixels inside.
static void check_cells(const cat_record *cat, int scale, const char *what)
{
    pet_art_record art = cat->pictures->art;
    int width = art.cell_width * scale, height = art.cell_height * scale;
    dib_surface target;
    ASSERT_EQ(1, create_dib_surface(&target, width, height));
    for (int cell = 0; cell < art.cells; cell++) {
        for (int mirrored = 0; mirrored < 2; mirrored++) {
            fill_dib_surface(&target, backdrop_pattern);
            draw_pack_cell(cat->pictures, target.dc, 0, 0, width, height, cell, mirrored, 1);
            GdiFlush();
            HRGN shape = build_pack_shape_region(cat->pictures, cell, mirrored, scale);
            ASSERT_NE(nullptr, shape);
            int wrong_pixels = 0, wrong_shape = 0;
            std::string first;
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    uint32_t rgb = 0;
                    int inside = inside_cell(art, cell, mirrored, scale, x, y, &rgb);
                    uint32_t expected = inside ? rgb : backdrop_pattern(x, y);
                    if (target.at(x, y) != expected && wrong_pixels++ == 0)
                        first = "at " + std::to_string(x) + "," + std::to_string(y) + " " +
                                describe_pixel(target.at(x, y)) + " not " + describe_pixel(expected);
                    if ((PtInRegion(shape, x, y) != 0) != (inside != 0))
                        wrong_shape++;
                }
            }
            DeleteObject(shape);
            EXPECT_EQ(0, wrong_pixels) << what << " cell " << cell << " mirrored " << mirrored
                                       << ": first " << first;
            EXPECT_EQ(0, wrong_shape) << what << " cell " << cell << " mirrored " << mirrored;
        }
    }
    release_dib_surface(&target);
}

// The window's own picture and shape for its view: composed as paint does, and its region.
static void check_window(const cat_record *cat, int mode, const char *what)
{
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = cat->pictures->art;
    dib_surface frame, backdrop;
    ASSERT_EQ(1, create_dib_surface(&frame, view.width, view.height));
    ASSERT_EQ(1, create_dib_surface(&backdrop, view.width, view.height));
    fill_dib_surface(&backdrop, backdrop_pattern);
    if (mode == 0)
        write_surface(cat->backdrop, 0, 0, &backdrop);
    compose_frame(cat, frame.dc);
    GdiFlush();
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    int region_kind = GetWindowRgn(cat->window, shape);
    int wrong_pixels = 0, wrong_shape = 0;
    for (int y = 0; y < view.height; y++) {
        for (int x = 0; x < view.width; x++) {
            uint32_t rgb = 0;
            int inside = inside_cell(art, view.cell, view.mirrored, view.scale, x, y, &rgb);
            if (inside ? frame.at(x, y) != rgb : mode == 0 && frame.at(x, y) != backdrop_pattern(x, y))
                wrong_pixels++;
            int shaped = PtInRegion(shape, x, y) != 0;
            if (shaped != (mode == 0 ? 1 : inside != 0))
                wrong_shape++;
        }
    }
    EXPECT_NE(ERROR, region_kind) << what;
    EXPECT_EQ(0, wrong_pixels) << what << ": the composed frame, cell " << view.cell;
    EXPECT_EQ(0, wrong_shape) << what << ": the window's shape, cell " << view.cell;
    DeleteObject(shape);
    release_dib_surface(&frame);
    release_dib_surface(&backdrop);
}

TEST(PackDrawing, EveryModeDrawsTheSheetsCellsAndShapesTheWindow)
{
    temporary_folder folder;
    std::wstring pack_folder = folder.path + L"\\test-pack";
    write_test_pack(folder, pack_folder);
    use_pack_folder(utf8(pack_folder).c_str());
    // Counted after the first run, which loads what the program keeps for good (cursors,
    // the class's icons); every later run must leave the count where it found it.
    long objects_before = -1;
    for (int mode = 0; mode <= 2; mode++) {
        for (int scale : {1, 2}) {
            std::string what = "mode " + std::to_string(mode) + " scale " + std::to_string(scale);
            SCOPED_TRACE(what);
            start_recording_boxes();
            Settings settings = settings_with_mode(mode);
            settings.scale = scale;
            settings.cats = 2;
            ASSERT_EQ(1, start_test_pet(settings, SW_HIDE)) << describe_recorded_boxes();
            EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
            ASSERT_EQ(2, program.group.count);
            cat_record *cat = test_cat();
            ASSERT_NE(nullptr, cat->pictures) << "a pack's cat draws from its sheet";
            EXPECT_EQ(cat->pictures, program.cats[1].pictures) << "one sheet, one set of pictures";
            EXPECT_EQ(1, program.pack_sheet_count);
            RECT window;
            GetWindowRect(cat->window, &window);
            EXPECT_EQ(cell_width * scale, window.right - window.left);
            EXPECT_EQ(cell_height * scale, window.bottom - window.top);
            if (mode == 1) {
                EXPECT_EQ(cells, cat->pictures->region_count) << "mode 1's shapes, made once";
                EXPECT_EQ(nullptr, program.regions_as_drawn) << "none of the built-in cat's";
            }
            check_cells(cat, scale, what.c_str());
            check_window(cat, mode, what.c_str());
            end_test_pet();
            stop_recording_boxes();
            EXPECT_EQ(0, program.pack_sheet_count) << "released with the last window";
            if (objects_before < 0)
                objects_before = gdi_objects_in_use();
        }
    }
    use_pack_folder(nullptr);
    remove_program_settings();
    EXPECT_EQ(objects_before, gdi_objects_in_use()) << "every GDI object released";
}
