// The floors a stack of windows makes: each window's top edge, less the parts that lie
// inside a window above it. The Windows and X11 backends list their windows and let this cut
// them (Wayland shows a client no other window).
#include "behaviour/window_stack.h"

enum { max_pieces = 64 };  // uncovered pieces of one edge; more are dropped, rightmost first

struct piece {
    int64_t left, right;  // inclusive
};

// Takes columns cut_left..cut_right out of the pieces.
static int cut_pieces(piece *pieces, int count, int64_t cut_left, int64_t cut_right)
{
    piece kept[max_pieces];
    int n = 0;
    for (int i = 0; i < count; i++) {
        const piece *p = &pieces[i];
        if (cut_right < p->left || cut_left > p->right) {
            if (n < max_pieces)
                kept[n++] = *p;
            continue;
        }
        if (p->left < cut_left && n < max_pieces)
            kept[n++] = piece{p->left, cut_left - 1};
        if (p->right > cut_right && n < max_pieces)
            kept[n++] = piece{cut_right + 1, p->right};
    }
    for (int i = 0; i < n; i++)
        pieces[i] = kept[i];
    return n;
}

int floors_from_windows(const window_box *windows, int count, floor_segment *floors,
                        int max_count)
{
    int written = 0;
    for (int i = 0; i < count && written < max_count; i++) {
        const window_box *w = &windows[i];
        if (w->width <= 0 || w->height <= 0)
            continue;
        piece pieces[max_pieces];
        pieces[0] = piece{w->left, (int64_t)w->left + w->width - 1};
        int n = 1;
        for (int j = 0; j < i && n > 0; j++) {
            const window_box *above = &windows[j];
            if (above->width <= 0 || above->height <= 0)
                continue;
            if (w->top < above->top || w->top >= (int64_t)above->top + above->height)
                continue;
            n = cut_pieces(pieces, n, above->left, (int64_t)above->left + above->width - 1);
        }
        for (int k = 0; k < n && written < max_count; k++) {
            if (pieces[k].left > INT32_MAX)
                continue;  // past every screen: no 32-bit column holds it
            floor_segment *floor = &floors[written++];
            floor->left = (int32_t)pieces[k].left;
            floor->right = (int32_t)(pieces[k].right > INT32_MAX ? INT32_MAX : pieces[k].right);
            floor->y = w->top;
            floor->window_left = w->left;
            floor->window = w->window;
        }
    }
    return written;
}
