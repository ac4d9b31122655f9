// The keys dialog (F1 on the main screen): every key, button and modifier
// the main screen takes, one row each, in a scrolling text box, and a Done
// button; Esc closes it too.
#include <cstdio>

#include "dialogs/dialogs.h"

namespace {

enum { TextColour = 15, DialogGround = 69, BoxGround = 8, KeysColumnWidth = 22 };
enum { KeysTextSize = 8192 };

char keysText[KeysTextSize];

void *constantText(const char *text) { return const_cast<char *>(text); }

}  // namespace

DIALOG KeysDialog[KeysDialogObjects + 1] = {
    {d_box_proc, 20, 40, 600, 400, TextColour, DialogGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 36, 52, 400, 10, TextColour, DialogGround, 0, 0, 0, 0,
     constantText("Keys and mouse on the main screen"), nullptr, nullptr},
    {d_textbox_proc, 36, 70, 568, 330, TextColour, BoxGround, 0, 0, 0, 0, keysText, nullptr, nullptr},
    {d_button_proc, 290, 412, 60, 16, TextColour, BoxGround, 0, D_EXIT, 0, 0, constantText("Done"), nullptr,
     nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

void SetKeysDialogRows(const KeyHelp *rows, int count)
{
    size_t used = 0;
    keysText[0] = '\0';
    for (int i = 0; i < count && used < sizeof keysText; i++) {
        int written = snprintf(keysText + used, sizeof keysText - used, "%-*s %s\n", int(KeysColumnWidth),
                               rows[i].keys, rows[i].action);
        if (written < 0)
            break;
        used += size_t(written);
    }
    // The text box keeps its scroll position from one opening to the next;
    // a new text starts at its top.
    KeysDialog[KeysTextObject].d1 = 0;
    KeysDialog[KeysTextObject].d2 = 0;
}
