// The open modeless dialogs, newest first. The message loop offers every message to them
// before dispatching it, so that Tab, Enter and Escape work inside the dialogs.
#include "behaviour/allocation.h"
#include "win32/program.h"

struct DialogNode {
    DialogNode *next;
    HWND dialog;
};

static DialogNode *open_dialogs;  // head of the list; none when no dialog is open

void register_dialog(HWND dialog)
{
    DialogNode *node = (DialogNode *)alloc_or_quit(sizeof(DialogNode));
    if (!node)
        return;  // the pet window is already gone, and the program with it
    node->dialog = dialog;
    node->next = open_dialogs;
    open_dialogs = node;
}

void unregister_dialog(HWND dialog)
{
    for (DialogNode **link = &open_dialogs; *link; link = &(*link)->next) {
        if ((*link)->dialog == dialog) {
            DialogNode *node = *link;
            *link = node->next;
            block_free(node);
            return;
        }
    }
}

int route_dialog_message(MSG *message)
{
    // A dialog that takes the message may close and unlink itself inside the call, so the
    // node is not touched again once it has answered yes.
    for (DialogNode *node = open_dialogs; node; node = node->next)
        if (IsDialogMessageA(node->dialog, message))
            return 1;
    return 0;
}
