// The keys of the main screen. The keyboard hook takes every key the main
// screen acts on out of the library's key buffer while the main screen is
// the dialog in front (dialogs get every key as typed), keeping the
// modifiers held at the press; the main screen's round then acts on them one
// by one, before the dialog manager's update. Keys that the dialog manager
// itself would take (Esc closes, the arrows move the focus) reach the
// editor this way too, and so does the mouse wheel, through the mouse
// hook. The round also ends a press on the map, and the edit step of its
// click or drag, once the mouse buttons are up again, and lets the title and
// the recovery copy follow the model.
#include "shell/shell.h"

#include <atomic>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

// ---- what the keys do ------------------------------------------------------

// The tile set lies over the map as a palette, not as an edit: it goes
// first, as any operation would end it, so that undo works on the map
// itself.
static void endTilePicking()
{
    if (!TilePickBackup.held)
        return;
    EditMode = ModeNone;
    MainDialog[ObjTilesButton].flags &= ~D_SELECTED;
    EndTilePicking();
}

// What the step changed comes into sight when it was out of it; a step of
// the map's size put its own view back, which the level may not reach.
static void showUndoneOrRedone(bool done)
{
    HexRange hexes;
    HexPosition first;
    if (done && UndoneOrRedoneHexes(hexes, first))
        BringIntoView(hexes, first);
    KeepViewOnMap();
    HoverHex.column = -1;  // the next idle message reports the hex anew
    DrawMap();
    RedrawMainScreen();
}

void UndoLastEdit()
{
    endTilePicking();
    showUndoneOrRedone(UndoEditStep());
}

void RedoLastEdit()
{
    endTilePicking();
    showUndoneOrRedone(RedoEditStep());
}

void NewMapFromForm()
{
    endTilePicking();
    RunModalDialog(NumberFormDialog, StartNewMapForm());
    int width, height;
    if (NewMapFormResult(width, height)) {
        MakeNewMap(width, height);
        Selection.active = false;  // the selection belonged to the old map; the copy stays
    }
    RedrawMainScreen();  // also where the form was
}

void MapSizeFromForm()
{
    endTilePicking();
    if (mapColumns() == 0 || mapRows() == 0) {
        setStatusText("No map to resize:\nCtrl+N makes a new one");
        RedrawStatusBox();
        return;
    }
    RunModalDialog(NumberFormDialog, StartMapSizeForm());
    MapResize change;
    if (MapSizeFormResult(change)) {
        ResizeLoadedMap(change);
        Selection.active = false;
    }
    RedrawMainScreen();
}

// The form starts at the hex in the middle of the view.
void GoToHexFromForm()
{
    endTilePicking();
    if (mapColumns() == 0 || mapRows() == 0) {
        setStatusText("No map to go to:\nLOAD or Ctrl+N first");
        RedrawStatusBox();
        return;
    }
    HexPosition middle;
    if (!HexAtScreen(MapWindowX + MapBufferWidth / 2, MapWindowY + MapBufferHeight / 2, middle) ||
        !isOnMap(middle.column, middle.row))
        middle = HexPosition{0, 0};
    RunModalDialog(NumberFormDialog, StartGoToForm(middle));
    HexPosition hex;
    if (GoToFormResult(hex)) {
        GoToHex(hex);
        setStatusText("Gone to hex %d, %d", hex.column, hex.row);
    }
    RedrawMainScreen();  // also where the form was
}

void SaveAsFromForm()
{
    endTilePicking();
    RunModalDialog(NumberFormDialog, StartSaveAsForm(ScenarioNumber, WouldReplaceOtherFiles));
    int number;
    if (SaveAsFormResult(number)) {
        ScenarioNumber = number;
        SaveScenarioAs(number);
    }
    RedrawMainScreen();  // also where the form was
}

static RoundResult undoKey() { UndoLastEdit(); return RoundBusy; }
static RoundResult saveAsKey() { SaveAsFromForm(); return RoundBusy; }
static RoundResult newMapKey() { NewMapFromForm(); return RoundBusy; }
static RoundResult mapSizeKey() { MapSizeFromForm(); return RoundBusy; }
static RoundResult redoKey() { RedoLastEdit(); return RoundBusy; }
static RoundResult goToKey() { GoToHexFromForm(); return RoundBusy; }

// The tile set is shown at full size: zooming puts the map back first.
static RoundResult zoomInKey()
{
    endTilePicking();
    ZoomBy(1);
    return RoundBusy;
}

static RoundResult zoomOutKey()
{
    endTilePicking();
    ZoomBy(-1);
    return RoundBusy;
}

static RoundResult markersKey()
{
    ShowMarkerOutlines = !ShowMarkerOutlines;
    if (ShowMarkerOutlines)
        setStatusText("Victory hexes: red outline\nDeployment hexes: blue\nV again hides them");
    else
        setStatusText("Victory and deployment\noutlines hidden (V)");
    RedrawStatusBox();
    DrawMap();
    RedrawMapWindow();
    return RoundBusy;
}

static RoundResult restoreKey()
{
    endTilePicking();
    RestoreRecoveryCopy();
    return RoundBusy;
}

// As EXIT: with unsaved edits the first time only asks.
static RoundResult endEditor() { return MayEndEditor() ? RoundClose : RoundBusy; }

// With a selection, Esc only lets it go (another action than the one a
// question about unsaved edits waits for); else it is EXIT.
static RoundResult closeKey()
{
    if (ClearSelection()) {
        DropUnsavedQuestion();
        return RoundBusy;
    }
    return endEditor();
}
static RoundResult brushKey1() { SetBrushSize(1); return RoundBusy; }
static RoundResult brushKey2() { SetBrushSize(2); return RoundBusy; }
static RoundResult brushKey3() { SetBrushSize(3); return RoundBusy; }

// The selection and the copy work on the map itself, never on the tile set;
// the screen shows the map back and TILES let go.
static RoundResult onTheMap(void (*act)())
{
    bool tileSetLaid = TilePickBackup.held;
    endTilePicking();
    act();
    if (tileSetLaid)
        RedrawMainScreen();
    return RoundBusy;
}

static void pasteAtPointer() { PasteAtPointer(gui_mouse_x(), gui_mouse_y()); }
static RoundResult copyKey() { return onTheMap(CopySelection); }
static RoundResult cutKey() { return onTheMap(CutSelection); }
static RoundResult deleteKey() { return onTheMap(DeleteSelectedUnits); }
static RoundResult pasteKey() { return onTheMap(pasteAtPointer); }

static RoundResult scrollLeft() { ScrollView(-1, 0); return RoundBusy; }
static RoundResult scrollRight() { ScrollView(1, 0); return RoundBusy; }
static RoundResult scrollUp() { ScrollView(0, -1); return RoundBusy; }
static RoundResult scrollDown() { ScrollView(0, 1); return RoundBusy; }
static RoundResult pageUp() { ScrollView(0, -CurrentZoom().scrollRows); return RoundBusy; }
static RoundResult pageDown() { ScrollView(0, CurrentZoom().scrollRows); return RoundBusy; }

// Wheel notches scroll rows, with Shift columns (a notch towards the user
// scrolls down or right); with Ctrl they zoom around the pointer (a notch
// away from the user zooms in), or around the window's middle when the
// pointer is not over the map.
static void scrollByWheel(int notches, bool shift, bool ctrl)
{
    if (ctrl) {
        endTilePicking();
        const DIALOG &map = MainDialog[ObjMapWindow];
        int x = gui_mouse_x() - map.x, y = gui_mouse_y() - map.y;
        if (x >= 0 && y > 0 && x < map.w && y < map.h)
            ZoomAround(notches, x, y, true);
        else
            ZoomBy(notches);
    } else if (shift) {
        ScrollView(-notches, 0);
    } else {
        ScrollView(0, -notches);
    }
}

// As SAVE does, without touching the operation buttons: the mode in use
// goes on. The tile set must not be saved as the map's tiles.
static RoundResult saveKey()
{
    endTilePicking();
    SaveScenarioAs(0);
    return RoundBusy;
}

static RoundResult problemsKey() { ShowProblemsFromDialog(); return RoundBusy; }
static RoundResult unitsKey() { ShowUnitsFromDialog(); return RoundBusy; }

static RoundResult keysDialogKey()
{
    SetKeysDialogRows(MainScreenKeyHelp, MainScreenKeyHelpCount);
    RunModalDialog(KeysDialog, -1);
    RedrawMainScreen();
    return RoundBusy;
}

// ---- the keys table -----------------------------------------------------------

// Every key, button and modifier the main screen takes, as README's keys
// table lists them (a test holds the two together) and the keys dialog
// shows them.
const KeyHelp MainScreenKeyHelp[] = {
    {"Left click, drag", "the operation's tool (its status says what)"},
    {"Right click, drag", "the tool's other action"},
    {"Left, Right", "scroll the map two columns"},
    {"Up, Down", "scroll the map a row"},
    {"Page Up, Page Down", "scroll the map a screen of rows"},
    {"Wheel", "scroll the map a row a notch"},
    {"Shift+Wheel", "scroll the map two columns a notch"},
    {"-, =, + (keypad too)", "zoom out, zoom in: 1, 1/2, 1/4, 1/8"},
    {"Ctrl+Wheel", "zoom around the pointer"},
    {"Ctrl+G", "go to a hex: centre it and outline it"},
    {"V", "victory and deployment outlines, on or off"},
    {"Ctrl+Z", "undo the last edit"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"Ctrl+N", "a new map of a typed size, in the terrain brush"},
    {"Ctrl+M", "resize the map: add or remove hexes at any edge"},
    {"Shift+click", "fill the connected region (TERR, OWNER, NEUT)"},
    {"1, 2, 3", "brush of 1, 7 or 19 hexes (TERR, OWNER, NEUT)"},
    {"Ctrl+click, Ctrl+drag", "select a rectangle of hexes"},
    {"Ctrl+C", "copy the selection, markers and units too"},
    {"Ctrl+X", "copy, then clear units, markers and owners"},
    {"Ctrl+V", "paste the copy, top-left hex at the pointer"},
    {"Delete", "remove the units of the selection"},
    {"Ctrl+S", "SAVE (scenario 0)"},
    {"Ctrl+Shift+S", "save under another scenario number"},
    {"Ctrl+R", "restore what a crashed run left unsaved"},
    {"F1", "this list of keys"},
    {"F7", "the scenario's problems: Go shows one's hex"},
    {"F8", "the units: Go shows one, Pick places copies"},
    {"Esc (any modifiers)", "clear the selection, or end as EXIT does"},
    {"Ctrl+[", "as Esc"},
};
const int MainScreenKeyHelpCount = int(sizeof MainScreenKeyHelp / sizeof MainScreenKeyHelp[0]);

// ---- which keys the main screen takes ---------------------------------------

namespace {

enum { Ctrl = KB_CTRL_FLAG, Shift = KB_SHIFT_FLAG, Alt = KB_ALT_FLAG };

struct KeyBinding {
    int scancode;
    int modifiers;  // Ctrl and Shift exactly as they must be held; Alt never
    RoundResult (*act)();
};

// Letters are told by their key, not by the character they type: with Ctrl
// held, M types the same character as Enter.
const KeyBinding Bindings[] = {
    {KEY_Z, Ctrl, undoKey},
    {KEY_Y, Ctrl, redoKey},
    {KEY_Z, Ctrl | Shift, redoKey},
    {KEY_N, Ctrl, newMapKey},
    {KEY_M, Ctrl, mapSizeKey},
    {KEY_LEFT, 0, scrollLeft},
    {KEY_RIGHT, 0, scrollRight},
    {KEY_UP, 0, scrollUp},
    {KEY_DOWN, 0, scrollDown},
    {KEY_PGUP, 0, pageUp},
    {KEY_PGDN, 0, pageDown},
    {KEY_S, Ctrl, saveKey},
    {KEY_S, Ctrl | Shift, saveAsKey},
    {KEY_F1, 0, keysDialogKey},
    {KEY_F7, 0, problemsKey},
    {KEY_F8, 0, unitsKey},
    {KEY_R, Ctrl, restoreKey},
    {KEY_ESC, 0, closeKey},
    {KEY_1, 0, brushKey1},
    {KEY_2, 0, brushKey2},
    {KEY_3, 0, brushKey3},
    {KEY_C, Ctrl, copyKey},
    {KEY_X, Ctrl, cutKey},
    {KEY_V, Ctrl, pasteKey},
    {KEY_DEL, 0, deleteKey},
    {KEY_MINUS, 0, zoomOutKey},
    {KEY_MINUS_PAD, 0, zoomOutKey},
    {KEY_EQUALS, 0, zoomInKey},
    {KEY_EQUALS, Shift, zoomInKey},  // + on the key of =
    {KEY_PLUS_PAD, 0, zoomInKey},
    {KEY_G, Ctrl, goToKey},
    {KEY_V, 0, markersKey},
};

// The question about unsaved edits a key asks, whose answer is the key's
// next press: held down, such a key acts once, and its repeats are dropped.
UnsavedQuestion questionAskedBy(const KeyBinding *binding)
{
    if (binding && binding->act == closeKey)
        return ExitQuestion;
    if (binding && binding->act == restoreKey)
        return RestoreQuestion;
    return NoUnsavedQuestion;
}

// Esc is Esc with any modifiers held, and so is any key that types the
// character Esc types (Ctrl+[): the dialog manager would close the main
// screen on it.
const KeyBinding *bindingOf(int key, int scancode, int shifts)
{
    int held = shifts & (Ctrl | Shift | Alt);
    if (scancode == KEY_ESC || key == 27)
        held = 0, scancode = KEY_ESC;
    for (const KeyBinding &binding : Bindings)
        if (binding.scancode == scancode && binding.modifiers == held)
            return &binding;
    return nullptr;
}

// Whether the key press being typed repeats a key held down: the keyboard's
// own repeat, or the library's, comes as a press of a key that was not let
// go since its last press. The low-level hook sees every press and release
// just before the character hook sees the key it types.
bool keyHeld[KEY_MAX];
int lastPressed = -1;
bool lastPressRepeats = false;

bool pressRepeats(int scancode) { return scancode == lastPressed && lastPressRepeats; }

// Keys and wheel notches taken by the hooks, waiting for the main screen's
// round. The hooks run on the library's input thread or, while the loop
// reads input itself, on the loop's; the library's lock on the display
// keeps the two apart, so there is one writer at a time and one reader.
struct QueuedInput {
    const KeyBinding *binding;  // a key, or nullptr for the wheel
    int notches;
    bool shift, ctrl;
};
enum { QueuedInputCapacity = 64 };
QueuedInput queuedInputs[QueuedInputCapacity];
std::atomic<unsigned> queueHead{0}, queueTail{0};

// Full (a widget holds the loop while a mouse button is down, and keys
// came all the while), the input is dropped: it must neither overtake the
// keys waiting nor reach the dialog manager, which would act on it as it
// does on keys no binding takes.
bool queueInput(const QueuedInput &input)
{
    unsigned tail = queueTail.load(std::memory_order_relaxed);
    if (tail - queueHead.load(std::memory_order_acquire) == QueuedInputCapacity)
        return false;
    queuedInputs[tail % QueuedInputCapacity] = input;
    queueTail.store(tail + 1, std::memory_order_release);
    NoteInputTaken();
    return true;
}

bool nextQueuedInput(QueuedInput &input)
{
    unsigned head = queueHead.load(std::memory_order_relaxed);
    if (head == queueTail.load(std::memory_order_acquire))
        return false;
    input = queuedInputs[head % QueuedInputCapacity];
    queueHead.store(head + 1, std::memory_order_release);
    return true;
}

bool mainScreenInFront() { return active_dialog == MainDialog; }

// The wheel position the mouse hook saw last, whatever dialog was in front.
int lastWheel = 0;

}  // namespace

void NoteMainScreenKeyboard(int scancode)
{
    int code = scancode & 0x7f;
    if (scancode & 0x80) {
        keyHeld[code] = false;
        return;
    }
    lastPressed = code;
    lastPressRepeats = keyHeld[code];
    keyHeld[code] = true;
}

// Keys no binding takes go to the dialog manager (Tab moves the focus, Enter
// or Space presses the focused button), but only at their first press: the
// repeats of a key held down would press EXIT again and answer its
// question.
int TakeMainScreenKey(int key, int *scancode)
{
    if (!mainScreenInFront())
        return key;
    bool repeated = pressRepeats(*scancode);
    const KeyBinding *binding = bindingOf(key, *scancode, key_shifts);
    if (!binding && !repeated)
        return key;
    if (binding && !(repeated && questionAskedBy(binding) != NoUnsavedQuestion))
        queueInput({binding, 0, false, false});
    *scancode = 0;
    return 0;
}

void TakeMainScreenWheel(int flags)
{
    if (!(flags & MOUSE_FLAG_MOVE_Z))
        return;
    int notches = mouse_z - lastWheel;
    lastWheel = mouse_z;
    if (notches != 0 && mainScreenInFront())
        queueInput({nullptr, notches, (key_shifts & KB_SHIFT_FLAG) != 0, (key_shifts & KB_CTRL_FLAG) != 0});
}

void ForgetMainScreenKeys() { queueHead.store(queueTail.load()); }

// ---- the round ------------------------------------------------------------

// Every key but the one that asked a question about unsaved edits, and
// every wheel notch, is another action than the one the question waits for;
// the window's close button is EXIT itself.
RoundResult MainScreenRound()
{
    if (!gui_mouse_b())
        EndMapPress();
    NoticeOtherPresses();
    RoundResult result = RoundIdle;
    QueuedInput input;
    while (result != RoundClose && nextQueuedInput(input)) {
        UnsavedQuestion asks = questionAskedBy(input.binding);
        if (asks == NoUnsavedQuestion || asks != AskedUnsavedQuestion())
            DropUnsavedQuestion();
        if (input.binding) {
            result = input.binding->act();
        } else {
            scrollByWheel(input.notches, input.shift, input.ctrl);
            result = RoundBusy;
        }
    }
    if (result != RoundClose && CloseButtonPressed())
        result = endEditor();
    FollowUnsavedEdits();
    return result;
}
