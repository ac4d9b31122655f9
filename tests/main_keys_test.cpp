// The main screen's command line and keys: which arguments run the editor,
// which keys and wheel notches the hooks take while the main screen is in
// front (and leave alone in any other dialog), scrolling, Ctrl+S, Save as
// and F1.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"
#include "view/view.h"

namespace {

TEST(EditorArgumentsTest, NumbersOptionsAndWrongArguments)
{
    using A = EditorArguments;
    struct Case {
        std::vector<const char *> arguments;
        A::Action action;
        const char *scenario;
        bool fullscreen;
    };
    const Case cases[] = {
        {{}, A::Run, nullptr, false},
        {{"12"}, A::Run, "12", false},
        {{"007"}, A::Run, "007", false},
        {{"3", "9"}, A::Run, "3", false},  // further numbers are ignored
        {{"--fullscreen", "4"}, A::Run, "4", true},
        {{"4", "--fullscreen"}, A::Run, "4", true},
        {{"--help"}, A::Help, nullptr, false},
        {{"12", "-h"}, A::Help, "12", false},
        {{"--version"}, A::Version, nullptr, false},
        {{"abc"}, A::Wrong, nullptr, false},
        {{"5x"}, A::Wrong, nullptr, false},
        {{"-5"}, A::Wrong, nullptr, false},
        {{""}, A::Wrong, nullptr, false},
        {{"12", "--fast"}, A::Wrong, "12", false},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv{const_cast<char *>("thessedit")};
        for (const char *argument : c.arguments)
            argv.push_back(const_cast<char *>(argument));
        EditorArguments parsed = ParseEditorArguments(int(argv.size()), argv.data());
        std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(parsed.action, c.action) << label;
        EXPECT_EQ(parsed.scenario ? std::string(parsed.scenario) : "", c.scenario ? c.scenario : "") << label;
        if (c.action == A::Run) {
            EXPECT_EQ(parsed.fullscreen, c.fullscreen) << label;
        }
    }
}

DIALOG *dialogRun = nullptr;
// What the stand-in for the dialog loop does inside the dialog it is given.
std::function<void()> userInDialog;
int recordDialog(DIALOG *dialog, int)
{
    dialogRun = dialog;
    if (userInDialog)
        userInDialog();
    return 0;
}

class MainKeys : public ::testing::Test {
protected:
    MemoryScreen display;

    void SetUp() override
    {
        freshMap(40, 30);
        ViewOrigin = {0, 0};
        ScenarioFilesRead(-1);  // no unsaved edits, whatever a test before saved
        ForgetMainScreenKeys();
        RunModalDialog = recordDialog;
        dialogRun = nullptr;
        userInDialog = nullptr;
        active_dialog = MainDialog;
    }
    void TearDown() override
    {
        active_dialog = nullptr;
        RunModalDialog = RunDialog;
        key_shifts = 0;
        mouse_z = 0;
        TakeMainScreenWheel(MOUSE_FLAG_MOVE_Z);
        ForgetMainScreenKeys();
    }
    // The keyboard hook's answer to a key pressed with these modifiers: 0
    // when it took the key.
    static int type(int scancode, int shifts = 0, int ascii = 0)
    {
        key_shifts = shifts;
        int passed = TakeMainScreenKey(ascii, &scancode);
        key_shifts = 0;
        return passed;
    }
    static void wheel(int notches, int shifts = 0)
    {
        key_shifts = shifts;
        mouse_z += notches;
        TakeMainScreenWheel(MOUSE_FLAG_MOVE_Z);
        key_shifts = 0;
    }
};

TEST_F(MainKeys, ArrowsPagesAndTheWheelScrollAsTheArrowsDo)
{
    // 40 x 30: left stops at 28 (the first even column past 27), top at 22.
    struct Step {
        int scancode, shifts, notches;
        ViewPosition after;
    };
    const Step steps[] = {
        {KEY_RIGHT, 0, 0, {2, 0}},  {KEY_DOWN, 0, 0, {2, 1}},   {KEY_PGDN, 0, 0, {2, 9}},
        {KEY_PGDN, 0, 0, {2, 17}},  {KEY_PGDN, 0, 0, {2, 22}},  {KEY_UP, 0, 0, {2, 21}},
        {KEY_PGUP, 0, 0, {2, 13}},  {KEY_LEFT, 0, 0, {0, 13}},  {KEY_LEFT, 0, 0, {0, 13}},
        {0, 0, -2, {0, 15}},        {0, 0, 3, {0, 12}},         {0, KB_SHIFT_FLAG, -20, {28, 12}},
        {0, KB_SHIFT_FLAG, 1, {26, 12}},
    };
    for (const Step &step : steps) {
        if (step.scancode)
            EXPECT_EQ(type(step.scancode, step.shifts), 0);
        else
            wheel(step.notches, step.shifts);
        EXPECT_EQ(MainScreenRound(), RoundBusy);
        EXPECT_EQ(ViewOrigin.left, step.after.left) << step.scancode << " " << step.notches;
        EXPECT_EQ(ViewOrigin.top, step.after.top) << step.scancode << " " << step.notches;
    }
}

TEST_F(MainKeys, OtherDialogsGetEveryKeyAndNoWheelScrolls)
{
    active_dialog = KeysDialog;
    for (int scancode : {KEY_LEFT, KEY_PGDN, KEY_F1, KEY_ESC})
        EXPECT_EQ(type(scancode, 0, 1), 1) << scancode;
    EXPECT_EQ(type(KEY_S, KB_CTRL_FLAG, 19), 19);
    wheel(-3);
    active_dialog = MainDialog;
    // Keys the main screen does not take pass there too.
    EXPECT_EQ(type(KEY_S, 0, 's'), 's');
    EXPECT_EQ(type(KEY_LEFT, KB_ALT_FLAG, 0), 0);
    EXPECT_EQ(MainScreenRound(), RoundIdle);
    EXPECT_EQ(ViewOrigin.top, 0);
}

TEST_F(MainKeys, CtrlSSavesScenarioZeroAndF1ShowsTheKeys)
{
    ScratchFolder folder;
    EXPECT_EQ(type(KEY_S, KB_CTRL_FLAG, 19), 0);
    MainScreenRound();
    EXPECT_STREQ(StatusText, "Scenario 0 Saved\nPick an Operation\n2401 problems: F7 lists them");
    EXPECT_EQ(readBytes("Map00.set").size(), size_t(123 + 7 * 40 * 30));
    EXPECT_FALSE(MainDialog[ObjSaveButton].flags & D_SELECTED);

    EXPECT_EQ(type(KEY_F1), 0);
    MainScreenRound();
    EXPECT_EQ(dialogRun, KeysDialog);
    std::string text = static_cast<const char *>(KeysDialog[KeysTextObject].dp);
    for (int i = 0; i < MainScreenKeyHelpCount; i++)
        EXPECT_NE(text.find(MainScreenKeyHelp[i].action), std::string::npos) << MainScreenKeyHelp[i].keys;
}

// Save as: the form starts at "Scen #", refuses what is no number from 0 to
// 99, asks twice before it replaces files this run neither read nor wrote,
// and saves the three files under the number taken, which becomes the
// scenario's number.
TEST_F(MainKeys, SaveAsAsksForTheNumberAndTwiceBeforeReplacingOtherFiles)
{
    ScratchFolder folder;
    ASSERT_TRUE(writeBytes("game017.scn", {1, 2, 3}));  // another scenario's, in the game's own spelling
    ScenarioNumber = 4;
    DIALOG &done = NumberFormDialog[FormDone];
    auto pressDone = [&done] { return (done.proc(MSG_KEY, &done, 0) & D_CLOSE) != 0; };
    std::vector<std::string> messages;
    userInDialog = [&] {
        char *field = static_cast<char *>(NumberFormDialog[FormFirstField].dp);
        EXPECT_STREQ(field, "4");
        for (const char *typed : {"100", "-1", "x", "17"}) {
            snprintf(field, FormTextSize, "%s", typed);
            EXPECT_FALSE(pressDone()) << typed;
            messages.push_back(static_cast<const char *>(NumberFormDialog[FormMessage].dp));
        }
        EXPECT_TRUE(pressDone());
    };
    EXPECT_EQ(type(KEY_S, KB_CTRL_FLAG | KB_SHIFT_FLAG, 19), 0);
    MainScreenRound();
    EXPECT_EQ(dialogRun, NumberFormDialog);
    const std::vector<std::string> expected = {
        "Number: a number from 0 to 99", "Number: a number from 0 to 99", "Number: a number from 0 to 99",
        "Scenario 17's files exist:\nDone again replaces them"};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(ScenarioNumber, 17);
    EXPECT_STREQ(StatusText, "Scenario 17 Saved\nPick an Operation\n2401 problems: F7 lists them");
    EXPECT_GT(readBytes("game017.scn").size(), 3u);  // replaced, in its own spelling
    EXPECT_TRUE(readBytes("Game017.scn").empty());
    const std::vector<uint8_t> set = readBytes("Map17.set");
    ASSERT_EQ(set.size(), size_t(123 + 7 * 40 * 30));
    EXPECT_EQ(std::string(set.begin() + 51, set.begin() + 53), "17");  // the header names map 17
    EXPECT_FALSE(readBytes("Map17.stm").empty());

    // Files it wrote itself are replaced at the first Done; Cancel saves nothing.
    messages.clear();
    userInDialog = [&] { EXPECT_TRUE(pressDone()); };
    EXPECT_EQ(type(KEY_S, KB_CTRL_FLAG | KB_SHIFT_FLAG, 19), 0);
    MainScreenRound();
    EXPECT_STREQ(StatusText, "Scenario 17 Saved\nPick an Operation\n2401 problems: F7 lists them");
    remove("Map17.stm");
    userInDialog = nullptr;
    EXPECT_EQ(type(KEY_S, KB_CTRL_FLAG | KB_SHIFT_FLAG, 19), 0);
    MainScreenRound();
    EXPECT_TRUE(readBytes("Map17.stm").empty());
    ScenarioNumber = 0;
}

TEST_F(MainKeys, EscClosesTheMainScreen)
{
    EXPECT_EQ(type(KEY_ESC, 0, 27), 0);
    EXPECT_EQ(MainScreenRound(), RoundClose);
}

// The dialog manager closes on any key that types ASCII 27: every such key
// is the main screen's Esc, with whatever modifiers, and so goes through
// its guard.
TEST_F(MainKeys, EveryEscIsTheMainScreensEsc)
{
    struct Case {
        const char *what;
        int scancode, shifts;
    };
    const Case cases[] = {
        {"Shift+Esc", KEY_ESC, KB_SHIFT_FLAG},
        {"Ctrl+Esc", KEY_ESC, KB_CTRL_FLAG},
        {"Alt+Esc", KEY_ESC, KB_ALT_FLAG},
        {"Ctrl+[", KEY_OPENBRACE, KB_CTRL_FLAG},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(type(c.scancode, c.shifts, 27), 0) << c.what;
        EXPECT_EQ(MainScreenRound(), RoundClose) << c.what;
    }
}

// While a widget holds the loop (a mouse button down on a button or an
// arrow) keys wait for the round; once the queue is full they are dropped,
// never passed on to the dialog manager.
TEST_F(MainKeys, KeysBeyondAFullQueueAreDroppedNotPassedOn)
{
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(type(KEY_DOWN), 0) << i;
    EXPECT_EQ(type(KEY_ESC, 0, 27), 0) << "a key past the full queue reached the dialog manager";
    EXPECT_EQ(MainScreenRound(), RoundBusy);  // 64 rows down, and no Esc
    EXPECT_EQ(ViewOrigin.top, 22);
}

// A key the keyboard repeats while it is held: the repeats of bound keys
// act (scrolling goes on), those of keys no binding takes are dropped (Enter
// held on a focused EXIT would press it again and again).
TEST_F(MainKeys, RepeatsOfKeysNoBindingTakesAreDropped)
{
    auto held = [](int scancode, int ascii, int repeats) {
        int passed = 0;
        for (int press = 0; press <= repeats; press++) {
            NoteMainScreenKeyboard(scancode);
            passed += type(scancode, 0, ascii) != 0;
        }
        NoteMainScreenKeyboard(scancode | 0x80);
        return passed;
    };
    EXPECT_EQ(held(KEY_ENTER, 13, 5), 1);
    EXPECT_EQ(held(KEY_DOWN, 0, 2), 0);
    MainScreenRound();
    EXPECT_EQ(ViewOrigin.top, 3);
    EXPECT_EQ(held(KEY_ENTER, 13, 0), 1) << "a key pressed again after its release";
}

}  // namespace
