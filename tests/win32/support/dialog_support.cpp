// Helpers of the dialog tests.
#include "support/dialog_support.h"

#include <stdio.h>
#include <string.h>


// Looks the dialog up in this executable's own module (a NULL module handle) and returns NULL when
// there is no such resource. The pointer is the resource data itself, so there is nothing for the
// caller to free.
const DLGTEMPLATE *find_dialog_template(int id)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    if (!found)
        return NULL;
    return (const DLGTEMPLATE *)LockResource(LoadResource(module, found));
}

// Reads in binary mode in 512-byte chunks. A file that opens but is empty gives "", which is not
// the same answer as "(missing)".
std::string read_whole_file(const std::string &path)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return "(missing)";
    std::string bytes;
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return bytes;
}

std::string folder_listing(const std::string &folder)
{
    std::string names;
    WIN32_FIND_DATAA found;
    // The pattern is the folder followed by "\*". When the search cannot start, the answer is an
    // empty string, the same as for an empty folder.
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        // A blank is added only before the second and later names, so there is never a leading or
        // trailing blank.
        if (name != "." && name != "..")
            names += (names.empty() ? "" : " ") + name;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// A name or ordinal field of a template: 0xFFFF and a number, or a zero-terminated text.
static const WORD *read_name_or_ordinal(const WORD *at, std::string *text, int *ordinal)
{
    // Both outputs are reset first, so ordinal stays -1 when a text was read, and text stays empty
    // when an ordinal was read. For example, the words 0xFFFF 0x0082 give ordinal 0x82 and return
    // at+2, while a lone 0 word gives "" and returns at+1. Characters above 127 become '?'.
    text->clear();
    *ordinal = -1;
    if (*at == 0xFFFF) {
        *ordinal = at[1];
        return at + 2;
    }
    for (; *at; at++)
        *text += *at < 128 ? (char)*at : '?';
    return at + 1;
}

static const WORD *align_to_dword(const WORD *at, const void *base)
{
    // Rounds the offset from the template's start, not the raw address, up to a multiple of 4. For
    // example, offset 18 becomes 20, where the next item template begins.
    size_t offset = (const BYTE *)at - (const BYTE *)base;
    return (const WORD *)((const BYTE *)base + ((offset + 3) & ~(size_t)3));
}

std::vector<template_control> dialog_template_controls(const DLGTEMPLATE *dialog)
{
    std::vector<template_control> controls;
    std::string text;
    int ordinal;
    // The fixed header is followed at once by three variable-length fields (menu, class, title),
    // which are read only to step past them.
    const WORD *at = (const WORD *)(dialog + 1);
    at = read_name_or_ordinal(at, &text, &ordinal);  // menu
    at = read_name_or_ordinal(at, &text, &ordinal);  // class
    at = read_name_or_ordinal(at, &text, &ordinal);  // title
    // With DS_SETFONT, a point-size word and a typeface name come next and are skipped as well.
    if (dialog->style & DS_SETFONT) {
        at++;  // point size
        at = read_name_or_ordinal(at, &text, &ordinal);
    }
    for (int n = 0; n < dialog->cdit; n++) {
        at = align_to_dword(at, dialog);
        const DLGITEMTEMPLATE *item = (const DLGITEMTEMPLATE *)at;
        template_control control;
        // The cast through short turns the 0xFFFF of "no id" into -1.
        control.id = (short)item->id;
        control.style = item->style;
        control.ex_style = item->dwExtendedStyle;
        control.x = item->x;
        control.y = item->y;
        control.width = item->cx;
        control.height = item->cy;
        at = (const WORD *)(item + 1);
        int atom;
        at = read_name_or_ordinal(at, &control.kind, &atom);
        // The class atoms 0x80 to 0x82 get their names, and any other ordinal is written as "#n".
        // An atom of -1 means a class text was read, and kind keeps that text.
        if (atom >= 0x80 && atom <= 0x82) {
            const char *kinds[] = {"Button", "Edit", "Static"};
            control.kind = kinds[atom - 0x80];
        } else if (atom >= 0) {
            control.kind = "#" + std::to_string(atom);
        }
        at = read_name_or_ordinal(at, &control.text, &control.text_ordinal);
        // The count of extra creation data is in bytes, not words, and those bytes are skipped.
        WORD extra = *at++;
        at = (const WORD *)((const BYTE *)at + extra);
        controls.push_back(control);
    }
    return controls;
}
