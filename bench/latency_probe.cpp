// latency_probe: how long editors take to show what the user did, measured
// side by side. Each editor runs on an X display of its own with its window
// at (0, 0) and its main screen up. The probe drives all of them with the X
// server's test extension (as xdotool does), one sample on each in turn, and
// reads small areas of the screen back in a tight loop until they show
// their new picture:
//   - pointer moves to another hex after a third of a second of rest: the
//     pointer drawn at its new place, and the hover box rewritten;
//   - clicks on hexes in the victory marking mode: the hex's outline, and the
//     status box with the new count;
//   - drag steps in that mode, the button held, the pointer moving on in
//     small steps: the outline of the hex reached;
//   - the unit picker, scenario and terrain dialogs opened from their
//     buttons and closed again, the picker showing its Recent list (chosen
//     once before, untimed; the measuring scripts give each editor twelve
//     recent units);
//   - the forms of Ctrl+N and Ctrl+M opened by their keys, and their Done
//     clicked: the new map (or the map moved two columns) on the screen.
//     Ctrl+Z then takes the change back, untimed;
//   - the lists of problems (F7, 620 findings) and of units (F8, 340 units)
//     opened by their keys and closed with Esc.
//   - the zoom keys, - and = in turn through the four levels: the map
//     window at its new level.
// The time of a sample runs from the input event to the first read that
// shows the area as it finally stays (or, for outlines, in the outline's
// colour), so a picture that is drawn in parts counts when it is whole.
//   latency_probe DISPLAY NAME [DISPLAY NAME ...]
//   latency_probe --parts=moves,clicks,drags,dialogs,forms,lists,zoom DISPLAY NAME ...
//                                     only those parts (all by default)
//   latency_probe --wait DISPLAY...   only waits until each main screen is up
// A DISPLAY written as :N+X+Y is a screen where the editor's window (not
// enlarged) stands with its top-left corner at (X, Y), as a window of the
// Windows build under wine does in the middle of a larger screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The test extension's two calls; the library comes with xdotool, its
// headers need not be installed.
using FakeMotion = int (*)(Display *, int screen, int x, int y, unsigned long delay);
using FakeButton = int (*)(Display *, unsigned button, Bool press, unsigned long delay);
using FakeKey = int (*)(Display *, unsigned keycode, Bool press, unsigned long delay);
FakeMotion fakeMotion;
FakeButton fakeButton;
FakeKey fakeKey;

bool loadTestExtension()
{
    void *library = dlopen("libXtst.so.6", RTLD_NOW);
    if (!library)
        return false;
    fakeMotion = reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent"));
    fakeButton = reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent"));
    fakeKey = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
    return fakeMotion && fakeButton && fakeKey;
}

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void pauseMs(double ms)
{
    timespec t{time_t(ms / 1000), long((ms - 1000 * time_t(ms / 1000)) * 1e6)};
    nanosleep(&t, nullptr);
}

const double RestMs = 333;        // the user's pause before each input
const double PollWindowMs = 400;  // how long an area is watched
const double DialogWindowMs = 700;
const double PollPauseMs = 0.2;  // between reads, so the X server serves the editors too
const unsigned long OutlineColour = 0xAA0000;  // palette colour 4 as the X server shows it
const unsigned long ScreenBackground = 0x555555;  // palette colour 8

struct Area {
    int x, y, w, h;
};

enum Kind {
    PointerMove,
    HoverBox,
    ClickOutline,
    ClickStatus,
    DragOutline,
    DialogOpen,
    PickerOpen,
    DialogClose,
    FormOpen,
    FormDone,
    ListOpen,
    ListClose,
    ZoomKey,
    KindCount
};

const char *const KindNames[KindCount] = {
    "pointer move: pointer at its new place",
    "pointer move: hover box rewritten",
    "click on a hex: its outline",
    "click on a hex: status box",
    "drag step: outline of the hex reached",
    "dialog opens (UNIT, SCEN, TERR)",
    "unit picker opens, Recent listed",
    "dialog closes",
    "form opens (Ctrl+N, Ctrl+M)",
    "form's Done: the new map shown",
    "list opens (F7, F8)",
    "list closes (Esc)",
    "zoom key (-, =): the map at its new level",
};

struct Editor {
    std::string name;
    Display *display = nullptr;
    Window root = 0;
    int scale = 1;  // the editor's window fills the screen: 640 x 480 enlarged this many times
    int left = 0, top = 0;  // or stands there, not enlarged
    std::vector<double> samples[KindCount];
    int missed[KindCount] = {};
};

uint64_t hashOf(const XImage *image)
{
    uint64_t h = 1469598103934665603ull;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(image->data);
    for (size_t i = 0, n = size_t(image->bytes_per_line) * size_t(image->height); i < n; i++) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Areas and positions are the editor's own pixels.
XImage *grab(Editor &e, Area a)
{
    int s = e.scale;
    return XGetImage(e.display, e.root, e.left + a.x * s, e.top + a.y * s, unsigned(a.w * s), unsigned(a.h * s),
                     AllPlanes, ZPixmap);
}

uint64_t grabHash(Editor &e, Area a)
{
    XImage *image = grab(e, a);
    if (!image)
        return 0;
    uint64_t h = hashOf(image);
    XDestroyImage(image);
    return h;
}

// True when every pixel of the area is that colour.
bool allOfColour(Editor &e, Area a, unsigned long colour)
{
    XImage *image = grab(e, a);
    if (!image)
        return false;
    bool all = true;
    for (int y = 0; y < a.h * e.scale && all; y++)
        for (int x = 0; x < a.w * e.scale && all; x++)
            all = (XGetPixel(image, x, y) & 0xffffff) == colour;
    XDestroyImage(image);
    return all;
}

void moveTo(Editor &e, int x, int y)
{
    fakeMotion(e.display, -1, e.left + x * e.scale, e.top + y * e.scale, 0);
    XFlush(e.display);
}

void button(Editor &e, bool press)
{
    fakeButton(e.display, 1, press ? True : False, 0);
    XFlush(e.display);
}

void key(Editor &e, KeySym sym, bool press)
{
    fakeKey(e.display, XKeysymToKeycode(e.display, sym), press ? True : False, 0);
    XFlush(e.display);
}

void tap(Editor &e, KeySym sym)
{
    key(e, sym, true);
    key(e, sym, false);
    pauseMs(60);
}

// What happens during a watch besides reading: the button let go at a time.
struct Watch {
    std::vector<Area> areas;
    double windowMs = PollWindowMs;
    double releaseAtMs = -1;  // from the start; -1: nothing to release
};

// Reads the areas from start until the window has passed, then takes their
// final pictures; returns for each area the time of the first read that
// showed its final picture, -1 when none did.
std::vector<double> watchUntilSettled(Editor &e, const Watch &w, double start)
{
    struct Read {
        double at;
        uint64_t hash;
    };
    std::vector<std::vector<Read>> reads(w.areas.size());
    bool released = w.releaseAtMs < 0;
    for (double t = nowMs(); t - start < w.windowMs; t = nowMs()) {
        if (!released && t - start >= w.releaseAtMs) {
            button(e, false);
            released = true;
        }
        for (size_t i = 0; i < w.areas.size(); i++)
            reads[i].push_back({nowMs() - start, grabHash(e, w.areas[i])});
        pauseMs(PollPauseMs);
    }
    if (!released)
        button(e, false);
    std::vector<double> first(w.areas.size(), -1);
    for (size_t i = 0; i < w.areas.size(); i++) {
        uint64_t final = grabHash(e, w.areas[i]);
        for (const Read &r : reads[i])
            if (r.hash == final) {
                first[i] = r.at;
                break;
            }
    }
    return first;
}

void record(Editor &e, Kind kind, double ms)
{
    if (getenv("PROBE_VERBOSE"))
        fprintf(stderr, "%s %d %.1f\n", e.name.c_str(), int(kind), ms);
    if (ms < 0)
        e.missed[kind]++;
    else
        e.samples[kind].push_back(ms);
}

// The slowest of several areas is when the whole picture was there.
void recordSlowest(Editor &e, Kind kind, const std::vector<double> &times)
{
    double slowest = 0;
    for (double t : times) {
        if (t < 0) {
            record(e, kind, -1);
            return;
        }
        slowest = std::max(slowest, t);
    }
    record(e, kind, slowest);
}

// ---- the main screen's geometry, the view at column 0, row 0 ----------------

const int MapTop = 54;
const Area HoverBoxArea = {1, 2, 170, 50};
const Area StatusBoxArea = {430, 2, 200, 48};

struct Point {
    int x, y;
};

Point hexCentre(int column, int row)
{
    return {column * 45 + 30, MapTop + row * 50 + 25 + (column % 2) * 25};
}

// The second pixel row of a hex's top edge: tile pixels until the outline
// covers it, far from the pointer in the hex's middle.
Area outlineRow(int column, int row)
{
    return {column * 45 + 16, MapTop + row * 50 + (column % 2) * 25 + 1, 28, 1};
}

// Milliseconds from start until the area shows the outline's colour, or -1
// when it does not within a second.
double waitForOutline(Editor &e, Area outline, double start)
{
    for (; nowMs() - start < 1000; pauseMs(PollPauseMs))
        if (allOfColour(e, outline, OutlineColour))
            return nowMs() - start;
    return -1;
}

Point buttonAt(int top) { return {612, top + 7}; }
const int VictButtonTop = 210, UnitButtonTop = 370, ScenButtonTop = 390, TerrButtonTop = 250;

// How long a hand holds a click: 80 to 120 ms, varied so that the release
// meets the library's 10 ms input rounds at any point of theirs. A window
// under wine (one with a corner given) gets 200 to 240 ms: wine's drawing
// through OpenGL on a virtual screen takes tens of milliseconds a picture,
// and a button let go while the editor draws is not seen held.
double holdMs(const Editor &e)
{
    static unsigned seed = 12345;
    seed = seed * 1103515245u + 12345u;
    return (e.left || e.top ? 200 : 80) + (seed >> 16) % 41;
}

void click(Editor &e, Point p)
{
    moveTo(e, p.x, p.y);
    pauseMs(RestMs);
    button(e, true);
    pauseMs(holdMs(e));
    button(e, false);
    pauseMs(500);
}

// ---- the samples ------------------------------------------------------------

void pointerMove(Editor &e, int i)
{
    // Five columns on each time: never the hex or the place of the last move.
    Point p = hexCentre(i * 5 % 12, i * 3 % 8);
    pauseMs(RestMs);
    Watch w{{{p.x - 5, p.y - 5, 11, 11}, HoverBoxArea}};
    double start = nowMs();
    moveTo(e, p.x, p.y);
    std::vector<double> t = watchUntilSettled(e, w, start);
    record(e, PointerMove, t[0]);
    record(e, HoverBox, t[1]);
}

// Rows 0 and 3 hold no victory hex of the data set in view.
void clickHex(Editor &e, int i)
{
    int column = i % 10, row = i < 10 ? 0 : 3;
    Point p = hexCentre(column, row);
    moveTo(e, p.x, p.y);
    pauseMs(RestMs);
    Area outline = outlineRow(column, row);
    Watch w{{StatusBoxArea}};
    w.releaseAtMs = holdMs(e);
    double start = nowMs();
    button(e, true);
    record(e, ClickOutline, waitForOutline(e, outline, start));
    record(e, ClickStatus, watchUntilSettled(e, w, start)[0]);
}

// The pointer goes from hex to hex along a row, 9 pixels every 5 ms, the
// button held; a step counts from the motion that enters the next hex (as
// the hover test places it) to that hex's outline. At 37 pixels below the
// row's top the hover test finds the row in even and odd columns alike.
void dragAlongRow(Editor &e, int row, int steps)
{
    const int y = MapTop + row * 50 + 37;
    moveTo(e, hexCentre(0, row).x, y);
    pauseMs(RestMs);
    button(e, true);
    pauseMs(RestMs);
    for (int column = 1; column <= steps; column++) {
        Point from = hexCentre(column - 1, row), to = hexCentre(column, row);
        int border = 8 + 45 * column;  // where the hover test's column changes
        Area outline = outlineRow(column, row);
        double start = -1, outlined = -1, nextMove = nowMs();
        int x = from.x + 9;
        // The moves go on while the outline is watched for.
        while (x <= to.x || (outlined < 0 && nowMs() - start < 1000)) {
            if (x <= to.x && nowMs() >= nextMove) {
                moveTo(e, x, y);
                if (start < 0 && x >= border)
                    start = nowMs();
                x += 9;
                nextMove += 5;
            }
            if (start >= 0 && outlined < 0 && allOfColour(e, outline, OutlineColour))
                outlined = nowMs() - start;
            pauseMs(PollPauseMs);
        }
        record(e, DragOutline, outlined);
        pauseMs(RestMs);
    }
    button(e, false);
    pauseMs(500);
}

const std::vector<Area> WholeScreenProbes = {
    {0, 60, 64, 32}, {560, 60, 64, 32}, {288, 224, 64, 32}, {0, 440, 64, 32}, {500, 440, 64, 32}};
const std::vector<Area> TerrainDialogProbe = {{200, 200, 160, 150}};
// The picker's corners and the top of its middle list, where Recent's rows stand.
const std::vector<Area> PickerProbes = {
    {0, 60, 64, 32}, {560, 60, 64, 32}, {210, 30, 170, 100}, {0, 440, 64, 32}, {500, 440, 64, 32}};

// Press, hold, release on a button. The operation buttons open their
// dialogs on the press, the dialogs' own buttons close them on the release:
// the time runs from that event.
void dialogStep(Editor &e, Point at, Kind kind, const std::vector<Area> &areas, Kind alsoKind = KindCount)
{
    moveTo(e, at.x, at.y);
    pauseMs(RestMs);
    Watch w{areas, DialogWindowMs};
    double start = nowMs();
    button(e, true);
    if (kind == DialogOpen) {
        w.releaseAtMs = holdMs(e);
    } else {
        pauseMs(holdMs(e));
        start = nowMs();
        button(e, false);
    }
    const std::vector<double> times = watchUntilSettled(e, w, start);
    recordSlowest(e, kind, times);
    if (alsoKind != KindCount)
        recordSlowest(e, alsoKind, times);
}

// The picker's class list begins with "Recent" (its radio at 5, 2); the
// picker keeps the choice from one opening to the next.
void chooseRecentInPicker(Editor &e)
{
    click(e, buttonAt(UnitButtonTop));
    pauseMs(500);
    click(e, {10, 7});
    click(e, {612, 35});  // DONE
    pauseMs(500);
}

void dialogsOpenAndClose(Editor &e)
{
    dialogStep(e, buttonAt(UnitButtonTop), DialogOpen, PickerProbes, PickerOpen);
    dialogStep(e, {612, 35}, DialogClose, WholeScreenProbes);  // DONE
    dialogStep(e, buttonAt(ScenButtonTop), DialogOpen, WholeScreenProbes);
    dialogStep(e, {588, 42}, DialogClose, WholeScreenProbes);  // Cancel
    dialogStep(e, buttonAt(TerrButtonTop), DialogOpen, TerrainDialogProbe);
    dialogStep(e, {275, 327}, DialogClose, TerrainDialogProbe);  // Done
    click(e, buttonAt(TerrButtonTop));  // ends the terrain mode the dialog left on
}

// The forms stand in the middle of the map window; their Done buttons
// where the form of that many fields puts them.
const std::vector<Area> FormProbe = {{150, 197, 260, 140}};
const Point NewMapDone = {210, 319}, MapSizeDone = {210, 339};

// The key with Ctrl held opens the form (timed from the key's press); the
// keys typed then go into its fields; Done clicked (timed from the
// release); Ctrl+Z takes the change back.
void formStep(Editor &e, KeySym formKey, const std::vector<KeySym> &typed, Point done)
{
    moveTo(e, 620, 470);  // over the main screen, away from the form
    pauseMs(RestMs);
    Watch w{FormProbe, DialogWindowMs};
    key(e, XK_Control_L, true);
    double start = nowMs();
    key(e, formKey, true);
    key(e, formKey, false);
    key(e, XK_Control_L, false);
    recordSlowest(e, FormOpen, watchUntilSettled(e, w, start));
    for (KeySym sym : typed)
        tap(e, sym);
    dialogStep(e, done, FormDone, WholeScreenProbes);
    moveTo(e, 620, 470);
    key(e, XK_Control_L, true);
    tap(e, XK_z);
    key(e, XK_Control_L, false);
    pauseMs(700);
}

void formsOpenAndDone(Editor &e)
{
    formStep(e, XK_n, {}, NewMapDone);  // the map's own size, every hex painted with the brush
    // Two columns cut at the left: the view stays at column 0, the map moves.
    formStep(e, XK_m, {XK_Tab, XK_Tab, XK_BackSpace, XK_minus, XK_2}, MapSizeDone);
}

// A key over the map opens a list or closes it (timed from the key's press).
void listStep(Editor &e, KeySym sym, Kind kind)
{
    moveTo(e, 300, 300);
    pauseMs(RestMs);
    Watch w{WholeScreenProbes, DialogWindowMs};
    double start = nowMs();
    key(e, sym, true);
    key(e, sym, false);
    recordSlowest(e, kind, watchUntilSettled(e, w, start));
}

void listsOpenAndClose(Editor &e)
{
    listStep(e, XK_F7, ListOpen);
    listStep(e, XK_Escape, ListClose);
    listStep(e, XK_F8, ListOpen);
    listStep(e, XK_Escape, ListClose);
}

// Areas over the whole map window, each changed by every change of level.
const std::vector<Area> MapWindowProbes = {
    {0, 60, 64, 32}, {240, 60, 64, 32}, {480, 60, 64, 32}, {0, 230, 64, 32}, {240, 230, 64, 32},
    {480, 230, 64, 32}, {0, 440, 64, 32}, {240, 440, 64, 32}, {480, 440, 64, 32}};

// Out to 1/8 and back in to full size, timed from each key's press.
void zoomSteps(Editor &e)
{
    moveTo(e, 620, 470);  // over the main screen, outside the map window
    for (KeySym sym : {XK_minus, XK_minus, XK_minus, XK_equal, XK_equal, XK_equal}) {
        pauseMs(RestMs);
        Watch w{MapWindowProbes, DialogWindowMs};
        double start = nowMs();
        key(e, sym, true);
        key(e, sym, false);
        recordSlowest(e, ZoomKey, watchUntilSettled(e, w, start));
    }
}

bool mainScreenUp(Editor &e)
{
    for (double start = nowMs(); nowMs() - start < 30000; pauseMs(100))
        if (allOfColour(e, {0, 53, 1, 1}, ScreenBackground))
            return true;
    return false;
}

// ---- the table ----------------------------------------------------------------

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    size_t rank = size_t(p * double(v.size()) + 0.999999);
    return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

void printTable(const std::vector<Editor> &editors)
{
    printf("| what (ms from the input event) | loop | median | 90th percentile | slowest | samples |\n");
    printf("|---|---|---|---|---|---|\n");
    for (int k = 0; k < KindCount; k++)
        for (const Editor &e : editors) {
            const std::vector<double> &s = e.samples[k];
            if (s.empty()) {
                if (e.missed[k])
                    printf("| %s | %s | - | - | - | 0 (%d missed) |\n", KindNames[k], e.name.c_str(), e.missed[k]);
                continue;
            }
            printf("| %s | %s | %.1f | %.1f | %.1f | %zu", KindNames[k], e.name.c_str(), percentile(s, 0.5),
                   percentile(s, 0.9), *std::max_element(s.begin(), s.end()), s.size());
            if (e.missed[k])
                printf(" (%d missed)", e.missed[k]);
            printf(" |\n");
        }
}

}  // namespace

// Opens the display of DISPLAY or DISPLAY+X+Y and finds where the window is.
bool openEditorDisplay(Editor &e, const char *displayAndCorner)
{
    std::string name = displayAndCorner;
    size_t plus = name.find('+');
    if (plus != std::string::npos) {
        if (sscanf(name.c_str() + plus, "+%d+%d", &e.left, &e.top) != 2)
            return false;
        name.resize(plus);
    }
    e.display = XOpenDisplay(name.c_str());
    if (!e.display)
        return false;
    e.root = DefaultRootWindow(e.display);
    if (plus == std::string::npos)
        e.scale = std::max(1, DisplayWidth(e.display, DefaultScreen(e.display)) / 640);
    return true;
}

// Exit status 0 once every display shows a main screen (30 s at most each).
int waitForMainScreens(int count, char **displays)
{
    for (int i = 0; i < count; i++) {
        Editor e;
        if (!openEditorDisplay(e, displays[i]))
            return 1;
        bool up = mainScreenUp(e);
        XCloseDisplay(e.display);
        if (!up)
            return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 3 && strcmp(argv[1], "--wait") == 0)
        return waitForMainScreens(argc - 2, argv + 2);
    std::string parts = "moves,clicks,drags,dialogs,forms,lists,zoom";
    if (argc >= 2 && strncmp(argv[1], "--parts=", 8) == 0) {
        parts = argv[1] + 8;
        argc--;
        argv++;
    }
    auto part = [&parts](const char *name) { return parts.find(name) != std::string::npos; };
    if (argc < 3 || argc % 2 == 0) {
        fprintf(stderr, "usage: latency_probe DISPLAY NAME [DISPLAY NAME ...] | --wait DISPLAY...\n");
        return 2;
    }
    if (!loadTestExtension()) {
        fprintf(stderr, "latency_probe: no libXtst.so.6 (it comes with xdotool)\n");
        return 1;
    }
    std::vector<Editor> editors(size_t(argc - 1) / 2);
    for (size_t i = 0; i < editors.size(); i++) {
        Editor &e = editors[i];
        e.name = argv[2 + 2 * i];
        if (!openEditorDisplay(e, argv[1 + 2 * i])) {
            fprintf(stderr, "latency_probe: cannot open display %s\n", argv[1 + 2 * i]);
            return 1;
        }
        if (!mainScreenUp(e)) {
            fprintf(stderr, "latency_probe: no main screen on %s\n", argv[1 + 2 * i]);
            return 1;
        }
    }
    auto eachEditor = [&editors](auto step) {
        for (Editor &e : editors)
            step(e);
    };
    if (part("moves"))
        for (int i = 0; i < 40; i++)
            eachEditor([i](Editor &e) { pointerMove(e, i); });
    if (part("clicks") || part("drags")) {
        eachEditor([](Editor &e) { click(e, buttonAt(VictButtonTop)); });
        if (part("clicks"))
            for (int i = 0; i < 20; i++)
                eachEditor([i](Editor &e) { clickHex(e, i); });
        if (part("drags"))
            for (int row : {5, 6})
                eachEditor([row](Editor &e) { dragAlongRow(e, row, 10); });
        eachEditor([](Editor &e) { click(e, buttonAt(VictButtonTop)); });
    }
    if (part("dialogs")) {
        eachEditor([](Editor &e) { chooseRecentInPicker(e); });
        for (int i = 0; i < 4; i++)
            eachEditor([](Editor &e) { dialogsOpenAndClose(e); });
    }
    if (part("forms"))
        for (int i = 0; i < 4; i++)
            eachEditor([](Editor &e) { formsOpenAndDone(e); });
    if (part("lists"))
        for (int i = 0; i < 4; i++)
            eachEditor([](Editor &e) { listsOpenAndClose(e); });
    if (part("zoom"))
        for (int i = 0; i < 4; i++)
            eachEditor([](Editor &e) { zoomSteps(e); });
    printTable(editors);
    return 0;
}
