// Looking up an embedded bitmap, cursor or icon by its resource id.
#include "linux_common/artwork.h"

// Searches the table in order and returns the first entry with the id, or null when no entry has
// it.
const art_image *artwork(int resource_id)
{
    for (int i = 0; i < embedded_image_count; i++)
        if (embedded_images[i].resource_id == resource_id)
            return &embedded_images[i].image;
    return 0;
}

const art_cursor *artwork_cursor(int resource_id)
{
    for (int i = 0; i < embedded_cursor_count; i++)
        if (embedded_cursors[i].resource_id == resource_id)
            return &embedded_cursors[i].cursor;
    return 0;
}

// Collects every icon image carrying the id, in table order, and stops once max_count are stored;
// a max_count of zero or less stores nothing and returns 0.
int artwork_icon_images(int resource_id, const art_image **images, int max_count)
{
    int count = 0;
    for (int i = 0; i < embedded_icon_image_count && count < max_count; i++)
        if (embedded_icon_images[i].resource_id == resource_id)
            images[count++] = &embedded_icon_images[i].image;
    return count;
}
