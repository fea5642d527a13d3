// Reading Xft.dpi from the root window's resources.
#include "linux_common/xft_dpi.h"

#include <stdlib.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include "behaviour/world.h"
#include "linux_common/xft_dpi_value.h"

// The root's resources as a string of their own; none when there are none.
static char *resource_text(Display *display, Window root)
{
    // With only_if_exists True no atom is created: None means no client ever set resources, so
    // there is nothing to read.
    Atom property = XInternAtom(display, "RESOURCE_MANAGER", True);
    if (property == None)
        return 0;
    Atom actual;
    int format;
    unsigned long length = 0, after;
    unsigned char *data = 0;
    // The length is in 32-bit units, so at most 256 KiB is read and any remainder counted in after
    // is dropped; False leaves the property in place.
    if (XGetWindowProperty(display, root, property, 0, 1 << 16, False, XA_STRING, &actual,
                           &format, &length, &after, &data) != Success ||
        actual != XA_STRING) {
        // Xlib may return data even when the type is not XA_STRING, so it is freed before giving
        // up.
        if (data)
            XFree(data);
        return 0;
    }
    // The terminator is added because XrmGetStringDatabase reads a C string; if malloc fails, a
    // null is returned and the server's resources count as absent.
    char *copy = (char *)malloc(length + 1);
    if (copy) {
        memcpy(copy, data, length);
        copy[length] = 0;
    }
    XFree(data);
    return copy;
}

int32_t xft_dpi(Display *display, Window root)
{
    int32_t dpi = base_dpi;
    char *text = resource_text(display, root);
    if (!text)
        return dpi;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text);
    char *type = 0;
    XrmValue value;
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = xft_dpi_value(value.addr, strnlen(value.addr, value.size));
    if (database)
        XrmDestroyDatabase(database);
    free(text);
    return dpi;
}
