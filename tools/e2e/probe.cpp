// The end-to-end tests' eyes inside Wine: finds the pet window, dialogs and message boxes of
// a running moony-paws.exe and prints what the X side cannot tell (styles, window region,
// control texts, GDI counts), and presses dialog buttons. Output is one "key=value" word per
// fact, texts last on their line, so that shell scripts can read it.
//
//   probe pet                    the pet window: geometry, styles, flags, region summary
//   probe region                 every rectangle of the pet window's region
//   probe window TITLE           a top-level window by title (not the pet window), its client
//                                area on the screen, and each child: id, class, screen
//                                rectangle, check state, text
//   probe windows                every visible top-level window
//   probe wait-pet MS            waits until the pet window is visible, then as "pet"
//   probe wait-window TITLE MS   waits until the window is visible, then as "window"
//   probe wait-gone TITLE MS     waits until no visible window has that title
//   probe wait-destroyed TITLE MS  waits until no window at all has that title (a dialog is
//                                hidden as it closes, and destroyed a moment later)
//   probe press TITLE ID         posts the command of button ID to the window (OK is 1)
//   probe objects [CLASS]        per window of the class (default: pet windows), its
//                                process's GDI objects and image path
//   probe damage-resource EXE COPY TYPE ID hide|height N|zero-header
//                                writes COPY as EXE with one resource damaged (see
//                                tests/win32/support/damaged_resource.h); COPY may be EXE
//   probe save-bitmap EXE ID FILE  writes bitmap resource ID of EXE as a .bmp file
//   probe make-link LINK TARGET  makes LINK a symbolic link to the file TARGET, as mklink does
//
// Exit code 0 when the thing asked for was found (or gone), 1 when not, 2 on bad usage.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/damaged_resource.h"
#include "support/gdi_objects.h"

static const char pet_class[] = "MoonyPawsWClass";

static int is_pet_window(HWND window)
{
    char class_name[64] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    return strcmp(class_name, pet_class) == 0;
}

// The visible top-level window with this exact title, or none. The pet windows (one per
// cat) are passed over: message boxes share their title.
static HWND find_visible_titled(const char *title)
{
    HWND window = FindWindowExA(NULL, NULL, NULL, title);
    while (window && (!IsWindowVisible(window) || is_pet_window(window)))
        window = FindWindowExA(NULL, window, NULL, title);
    return window;
}

static void print_region(HWND window, int every_rect)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    int kind = GetWindowRgn(window, region);
    const char *kind_name = kind == NULLREGION ? "empty"
                          : kind == SIMPLEREGION ? "simple"
                          : kind == COMPLEXREGION ? "complex" : "none";
    DWORD size = kind == ERROR ? 0 : GetRegionData(region, 0, NULL);
    RGNDATA *data = size ? (RGNDATA *)malloc(size) : NULL;
    if (data && GetRegionData(region, size, data) == size) {
        const RECT *box = &data->rdh.rcBound;
        printf(" region=%s rects=%lu region_box=%ld,%ld,%ld,%ld", kind_name, data->rdh.nCount,
               box->left, box->top, box->right, box->bottom);
        if (every_rect) {
            const RECT *rects = (const RECT *)data->Buffer;
            for (DWORD i = 0; i < data->rdh.nCount; i++)
                printf("\nrect=%ld,%ld,%ld,%ld", rects[i].left, rects[i].top, rects[i].right,
                       rects[i].bottom);
        }
    } else {
        printf(" region=%s rects=0", kind_name);
    }
    printf("\n");
    free(data);
    DeleteObject(region);
}

static int print_pet(int every_rect)
{
    HWND pet = FindWindowA(pet_class, NULL);
    if (!pet) {
        printf("pet=none\n");
        return 1;
    }
    RECT rect;
    GetWindowRect(pet, &rect);
    LONG style = GetWindowLongA(pet, GWL_STYLE);
    LONG ex_style = GetWindowLongA(pet, GWL_EXSTYLE);
    DWORD pid = 0;
    GetWindowThreadProcessId(pet, &pid);
    int pets = 0;
    for (HWND w = FindWindowExA(NULL, NULL, pet_class, NULL); w; w = FindWindowExA(NULL, w, pet_class, NULL))
        pets++;
    char title[128] = "";
    GetWindowTextA(pet, title, sizeof title);
    printf("pet=%p pid=%lu pets=%d x=%ld y=%ld w=%ld h=%ld style=0x%08lx ex_style=0x%08lx"
           " visible=%d topmost=%d tool=%d appwindow=%d",
           (void *)pet, pid, pets, rect.left, rect.top, rect.right - rect.left,
           rect.bottom - rect.top, (unsigned long)style, (unsigned long)ex_style,
           IsWindowVisible(pet) ? 1 : 0, (ex_style & WS_EX_TOPMOST) ? 1 : 0,
           (ex_style & WS_EX_TOOLWINDOW) ? 1 : 0, (ex_style & WS_EX_APPWINDOW) ? 1 : 0);
    print_region(pet, every_rect);
    printf("title=%s\n", title);
    return 0;
}

static BOOL CALLBACK print_child(HWND child, LPARAM)
{
    char class_name[64] = "", text[512] = "";
    GetClassNameA(child, class_name, sizeof class_name);
    // WM_GETTEXT rather than GetWindowText: the latter does not read edits of other processes.
    SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, NULL);
    for (char *c = text; *c; c++)
        if (*c == '\r' || *c == '\n')
            *c = ' ';
    int checked = lstrcmpiA(class_name, "Button") ? 0 : (int)SendMessageA(child, BM_GETCHECK, 0, 0);
    RECT rect;
    GetWindowRect(child, &rect);
    printf("child id=%d class=%s x=%ld y=%ld w=%ld h=%ld visible=%d checked=%d text=%s\n",
           GetDlgCtrlID(child), class_name, rect.left, rect.top, rect.right - rect.left,
           rect.bottom - rect.top, IsWindowVisible(child) ? 1 : 0, checked == BST_CHECKED ? 1 : 0,
           text);
    return TRUE;
}

static int print_window(const char *title)
{
    HWND window = find_visible_titled(title);
    if (!window) {
        printf("window=none\n");
        return 1;
    }
    RECT rect;
    GetWindowRect(window, &rect);
    char class_name[64] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    HWND owner = GetWindow(window, GW_OWNER);
    char owner_class[64] = "";
    if (owner)
        GetClassNameA(owner, owner_class, sizeof owner_class);
    RECT client;
    GetClientRect(window, &client);
    POINT client_origin = {0, 0};
    ClientToScreen(window, &client_origin);
    printf("window=%p class=%s x=%ld y=%ld w=%ld h=%ld client_x=%ld client_y=%ld client_w=%ld "
           "client_h=%ld owner_class=%s\n",
           (void *)window, class_name, rect.left, rect.top, rect.right - rect.left,
           rect.bottom - rect.top, client_origin.x, client_origin.y, client.right, client.bottom,
           owner_class[0] ? owner_class : "none");
    EnumChildWindows(window, print_child, 0);
    return 0;
}

static BOOL CALLBACK print_top_level(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    char class_name[64] = "", title[256] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    GetWindowTextA(window, title, sizeof title);
    RECT rect;
    GetWindowRect(window, &rect);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    printf("top pid=%lu class=%s x=%ld y=%ld w=%ld h=%ld title=%s\n", pid, class_name, rect.left,
           rect.top, rect.right - rect.left, rect.bottom - rect.top, title);
    return TRUE;
}

// One line per top-level window of the class: its process, the GDI objects it holds, what
// GetGuiResources says, and the image path (which tells apart several pets in one prefix).
static int print_objects(const char *class_name)
{
    int found = 0;
    for (HWND w = FindWindowExA(NULL, NULL, class_name, NULL); w;
         w = FindWindowExA(NULL, w, class_name, NULL)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
        if (!process)
            continue;
        char image[MAX_PATH] = "";
        DWORD image_size = sizeof image;
        QueryFullProcessImageNameA(process, 0, image, &image_size);
        printf("pid=%lu gdi_objects=%ld gui_gdi=%lu gui_user=%lu image=%s\n", pid,
               gdi_objects_of(process), GetGuiResources(process, GR_GDIOBJECTS),
               GetGuiResources(process, GR_USEROBJECTS), image);
        CloseHandle(process);
        found++;
    }
    if (!found)
        printf("pid=none\n");
    return found ? 0 : 1;
}

// Polls every 50 ms until found() says yes or the deadline passes.
static int wait_for(int (*found)(const char *), const char *title, const char *ms_text)
{
    DWORD deadline = GetTickCount() + (DWORD)atoi(ms_text);
    for (;;) {
        if (found(title))
            return 1;
        if ((LONG)(GetTickCount() - deadline) >= 0)
            return 0;
        Sleep(50);
    }
}

static int pet_visible(const char *)
{
    HWND pet = FindWindowA(pet_class, NULL);
    return pet && IsWindowVisible(pet);
}

static int window_visible(const char *title) { return find_visible_titled(title) != NULL; }
static int window_gone(const char *title) { return find_visible_titled(title) == NULL; }

static int window_destroyed(const char *title) { return FindWindowA(NULL, title) == NULL; }

static int press(const char *title, const char *id_text)
{
    HWND window = find_visible_titled(title);
    if (!window) {
        printf("window=none\n");
        return 1;
    }
    int id = atoi(id_text);
    // Posted, not sent: the button may open a modal box, which would block a sent message.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(window, id));
    printf("pressed=%d\n", id);
    return 0;
}

static int damage_resource(char **argv, int argc)
{
    const char *how = argv[6];
    resource_damage damage;
    if (!strcmp(how, "hide") && argc == 7)
        damage = resource_hidden;
    else if (!strcmp(how, "height") && argc == 8)
        damage = bitmap_height;
    else if (!strcmp(how, "zero-header") && argc == 7)
        damage = bitmap_header_zeroed;
    else
        return 2;
    int done = copy_with_damaged_resource(argv[2], argv[3], atoi(argv[4]), atoi(argv[5]), damage,
                                          argc == 8 ? atoi(argv[7]) : 0);
    printf("damaged=%d\n", done);
    return done ? 0 : 1;
}

// A bitmap resource is a .bmp file without its 14-byte file header: this puts one back.
static int save_bitmap(const char *exe, const char *id_text, const char *path)
{
    HMODULE module = LoadLibraryExA(exe, NULL, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = module ? FindResourceA(module, MAKEINTRESOURCEA(atoi(id_text)), (LPCSTR)RT_BITMAP) : NULL;
    HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
    const BITMAPINFOHEADER *dib = loaded ? (const BITMAPINFOHEADER *)LockResource(loaded) : NULL;
    DWORD size = found ? SizeofResource(module, found) : 0;
    int saved = 0;
    if (dib && size >= sizeof *dib) {
        DWORD colours = dib->biClrUsed ? dib->biClrUsed : dib->biBitCount <= 8 ? 1u << dib->biBitCount : 0;
        DWORD masks = dib->biCompression == BI_BITFIELDS && dib->biSize == sizeof *dib ? 12 : 0;
        BITMAPFILEHEADER header = {};
        header.bfType = 0x4D42;  // "BM"
        header.bfSize = (DWORD)sizeof header + size;
        header.bfOffBits = (DWORD)sizeof header + dib->biSize + masks + 4 * colours;
        FILE *file = fopen(path, "wb");
        if (file) {
            saved = fwrite(&header, sizeof header, 1, file) == 1 && fwrite(dib, size, 1, file) == 1;
            saved &= fclose(file) == 0;
        }
    }
    if (module)
        FreeLibrary(module);
    printf("saved=%d\n", saved);
    return saved ? 0 : 1;
}

// A link as Windows makes one, a reparse point: a link on the Linux side is followed by Wine
// without a trace, so a test of links makes its own here.
static int make_link(const char *link, const char *target)
{
    DWORD flags = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (CreateSymbolicLinkA(link, target, flags) || CreateSymbolicLinkA(link, target, 0))
        return 0;
    fprintf(stderr, "make-link: error %lu\n", (unsigned long)GetLastError());
    return 1;
}

int main(int argc, char **argv)
{
    const char *command = argc > 1 ? argv[1] : "";
    int result = 2;
    if (!strcmp(command, "pet") && argc == 2)
        result = print_pet(0);
    else if (!strcmp(command, "region") && argc == 2)
        result = print_pet(1);
    else if (!strcmp(command, "window") && argc == 3)
        result = print_window(argv[2]);
    else if (!strcmp(command, "windows") && argc == 2)
        result = EnumWindows(print_top_level, 0) ? 0 : 1;
    else if (!strcmp(command, "wait-pet") && argc == 3)
        result = wait_for(pet_visible, NULL, argv[2]) ? print_pet(0) : (printf("pet=none\n"), 1);
    else if (!strcmp(command, "wait-window") && argc == 4)
        result = wait_for(window_visible, argv[2], argv[3]) ? print_window(argv[2])
                                                           : (printf("window=none\n"), 1);
    else if (!strcmp(command, "wait-gone") && argc == 4)
        result = wait_for(window_gone, argv[2], argv[3]) ? 0 : 1;
    else if (!strcmp(command, "wait-destroyed") && argc == 4)
        result = wait_for(window_destroyed, argv[2], argv[3]) ? 0 : 1;
    else if (!strcmp(command, "press") && argc == 4)
        result = press(argv[2], argv[3]);
    else if (!strcmp(command, "objects") && argc <= 3)
        result = print_objects(argc == 3 ? argv[2] : pet_class);
    else if (!strcmp(command, "damage-resource") && argc >= 7)
        result = damage_resource(argv, argc);
    else if (!strcmp(command, "save-bitmap") && argc == 5)
        result = save_bitmap(argv[2], argv[3], argv[4]);
    else if (!strcmp(command, "make-link") && argc == 4)
        result = make_link(argv[2], argv[3]);
    if (result == 2)
        fprintf(stderr, "usage: probe pet|region|windows|window TITLE|"
                        "wait-pet MS|wait-window TITLE MS|wait-gone TITLE MS|press TITLE ID|objects [CLASS]|"
                        "damage-resource EXE COPY TYPE ID hide|height N|zero-header|save-bitmap EXE ID FILE|"
                        "make-link LINK TARGET\n");
    fflush(stdout);
    return result;
}
