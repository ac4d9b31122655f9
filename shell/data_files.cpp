// Reading every data file the editor needs, in the fixed order, while the
// screen is still in text mode: the editor's start-up and the command-line
// tools read the game's data through this one function, once a save that a
// killed program left half done in the folder is finished.
#include "shell/shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"

// Said where the readers' messages go.
static void tellFinishedSave(const char *line) { fprintf(readerMessageStream(), "%s\n", line); }

int ReadDataFiles(const char *scenarioArgument)
{
    // What the files hold is what a save that was cut off left: the old
    // files or the new ones, never some of each.
    finishInterruptedSaves(tellFinishedSave);

    // The readers build memory bitmaps, which need the library but no
    // display; the editor installs the real system driver afterwards.
    install_allegro(SYSTEM_NONE, &errno, atexit);

    int (*const readers[])() = {loadTiles, loadUnitIcons, loadEquipment, loadFlags, loadHexNames};
    for (auto reader : readers)
        if (int status = reader())
            return status;

    if (!scenarioArgument) {
        ScenarioNumber = 0;
        return 0;
    }
    int status = ReadMapAndScenario(ScenarioNumberFromArgument(scenarioArgument));
    if (status == 0)
        NoteScenarioFilesOfThisRun(ScenarioNumber);
    return status;
}

int ReadMapAndScenario(int number)
{
    ScenarioNumber = number;
    int status = loadMap(ScenarioNumber);
    if (status == MapTooLarge) {
        // The file and the size it gives, where the other messages go.
        fprintf(readerMessageStream(), "%s\n", ReaderMessage);
        return status;
    }
    if (status) {
        fprintf(readerMessageStream(), "\n Could not open map file.\n");
        return status;
    }
    return LoadScenario();
}
