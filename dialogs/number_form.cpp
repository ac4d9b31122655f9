// A small modal form of number fields over the map: a title, up to four
// labelled fields, a hint, a message line, Done and Cancel. Done asks the
// form's check and closes only when it passes; otherwise the message line
// says what is wrong. Enter is Done from any field, Esc is Cancel, Tab moves
// from field to field in their order.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "dialogs/dialogs.h"

namespace {

enum { FormText = 15, FrameGround = 88, FieldGround = 33, MessageColour = 22 };
enum {
    FrameX = 150,
    FrameWidth = 260,
    Margin = 10,
    FieldX = FrameX + Margin + 80,
    LineHeight = 10,
    RowHeight = 15,
    ButtonWidth = 60,
    MapMiddleY = 267,  // the middle of the map window
    MessageLines = 2,
};

NumberForm *runningForm = nullptr;

void *constantText(const char *text) { return const_cast<char *>(text); }

int lineCount(const char *text)
{
    if (!text || !*text)
        return 0;
    int lines = 1;
    for (const char *p = text; *p; p++)
        lines += *p == '\n';
    return lines;
}

int fieldObject(int field) { return FormFirstField + 2 * field; }
int labelObject(int field) { return fieldObject(field) - 1; }

void place(int object, int x, int y, int w, int h)
{
    DIALOG &d = NumberFormDialog[object];
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
}

}  // namespace

// Lines of text, drawn over a cleared box: a shorter text leaves nothing of
// a longer one behind.
int FormTextProc(int msg, DIALOG *d, int c)
{
    (void)c;
    if (msg != MSG_DRAW)
        return D_O_K;
    BITMAP *target = gui_get_screen();
    rectfill(target, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->bg);
    const char *text = static_cast<const char *>(d->dp);
    for (int y = d->y; text && *text && y + text_height(font) <= d->y + d->h; y += LineHeight) {
        const char *end = strchr(text, '\n');
        int length = end ? int(end - text) : int(strlen(text));
        char line[FormMessageSize];
        snprintf(line, sizeof line, "%.*s", length, text);
        textout_ex(target, font, line, d->x, y, d->fg, -1);
        text = end ? end + 1 : nullptr;
    }
    return D_O_K;
}

// A press on the button is released over it, or came and went before the
// click reached the button: either way the button is pressed. The stock
// button does not see the second kind, which a quick click can be.
int ExitButtonProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_CLICK && !gui_mouse_b())
        return D_CLOSE;
    return d_button_proc(msg, d, c);
}

// Done (also Enter, its key): the form closes only once its check passes.
int FormDoneProc(int msg, DIALOG *d, int c)
{
    int result = ExitButtonProc(msg, d, c);
    if (!(result & D_CLOSE) || !runningForm)
        return result;
    NumberForm &form = *runningForm;
    form.message[0] = '\0';
    if (!form.check || form.check(form)) {
        form.accepted = true;
        return result;
    }
    d->flags &= ~D_SELECTED;
    object_message(d, MSG_DRAW, 0);
    object_message(&NumberFormDialog[FormMessage], MSG_DRAW, 0);
    return result & ~D_CLOSE;
}

DIALOG NumberFormDialog[NumberFormObjects + 1] = {
    {d_box_proc, 0, 0, 0, 0, FormText, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 0, 0, 0, 0, FormText, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
#define FIELD                                                                                          \
    {d_text_proc, 0, 0, 0, 0, FormText, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},          \
    {d_edit_proc, 0, 0, 0, 0, FormText, FieldGround, 0, 0, 0, 0, nullptr, nullptr, nullptr}
    FIELD, FIELD, FIELD, FIELD,
#undef FIELD
    {FormTextProc, 0, 0, 0, 0, FormText, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {FormTextProc, 0, 0, 0, 0, MessageColour, FrameGround, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {FormDoneProc, 0, 0, 0, 0, FormText, FieldGround, '\r', D_EXIT, 0, 0, constantText("Done"), nullptr, nullptr},
    {ExitButtonProc, 0, 0, 0, 0, FormText, FieldGround, 0, D_EXIT, 0, 0, constantText("Cancel"), nullptr,
     nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

int PrepareNumberForm(NumberForm &form)
{
    runningForm = &form;
    form.accepted = false;
    form.message[0] = '\0';
    if (form.fieldCount < 1)
        form.fieldCount = 1;
    if (form.fieldCount > MaxFormFields)
        form.fieldCount = MaxFormFields;
    if (form.fieldCharacters < 1 || form.fieldCharacters > MaxFormFieldCharacters)
        form.fieldCharacters = MaxFormFieldCharacters;

    int hintLines = lineCount(form.hint);
    int height = Margin + 2 * LineHeight + form.fieldCount * RowHeight + (hintLines ? 5 + hintLines * LineHeight : 0) +
                 5 + MessageLines * LineHeight + 5 + RowHeight + Margin;
    int top = MapMiddleY - height / 2, inner = FrameWidth - 2 * Margin;
    place(FormFrame, FrameX, top, FrameWidth, height);
    NumberFormDialog[FormTitle].dp = constantText(form.title ? form.title : "");
    int y = top + Margin;
    place(FormTitle, FrameX + Margin, y, inner, LineHeight);
    y += 2 * LineHeight;
    for (int field = 0; field < MaxFormFields; field++) {
        DIALOG &label = NumberFormDialog[labelObject(field)], &edit = NumberFormDialog[fieldObject(field)];
        bool used = field < form.fieldCount;
        label.flags = used ? 0 : D_HIDDEN;
        edit.flags = used ? 0 : D_HIDDEN;
        label.dp = constantText(used && form.labels[field] ? form.labels[field] : "");
        edit.dp = form.texts[field];
        edit.d1 = form.fieldCharacters;
        form.texts[field][sizeof form.texts[field] - 1] = '\0';
        place(labelObject(field), FrameX + Margin, y + 4, FieldX - FrameX - Margin, LineHeight);
        place(fieldObject(field), FieldX, y, 8 * (form.fieldCharacters + 1) + 2, RowHeight);
        if (used)
            y += RowHeight;
    }
    NumberFormDialog[FormHint].dp = constantText(form.hint ? form.hint : "");
    NumberFormDialog[FormHint].flags = hintLines ? 0 : D_HIDDEN;
    if (hintLines) {
        place(FormHint, FrameX + Margin, y + 5, inner, hintLines * LineHeight);
        y += 5 + hintLines * LineHeight;
    }
    NumberFormDialog[FormMessage].dp = form.message;
    place(FormMessage, FrameX + Margin, y + 5, inner, MessageLines * LineHeight);
    y += 5 + MessageLines * LineHeight + 5;
    place(FormDone, FrameX + Margin + 20, y, ButtonWidth, RowHeight);
    place(FormCancel, FrameX + FrameWidth - Margin - 20 - ButtonWidth, y, ButtonWidth, RowHeight);
    NumberFormDialog[FormDone].flags &= ~D_SELECTED;
    NumberFormDialog[FormCancel].flags &= ~D_SELECTED;
    return fieldObject(0);
}

bool FormNumber(const NumberForm &form, int field, int &value)
{
    if (field < 0 || field >= MaxFormFields)
        return false;
    const char *p = form.texts[field];
    while (*p == ' ')
        p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    if (!isdigit(static_cast<unsigned char>(*p)))
        return false;
    // Fields take a few characters; a longer text only has to stay in range.
    int number = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); p++)
        number = number < 1000000 ? number * 10 + (*p - '0') : number;
    while (*p == ' ')
        p++;
    if (*p)
        return false;
    value = negative ? -number : number;
    return true;
}
