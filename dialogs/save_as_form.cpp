// The form of Save as (Ctrl+Shift+S): the scenario number to save under,
// 0 to 99, and a second Done before files of that number that the editor
// did not read or write itself are replaced.
#include <cstdio>

#include "dialogs/dialogs.h"

namespace {

enum { NumberField = 0, NumberCharacters = 3, HighestNumber = 99 };

bool (*wouldReplaceOtherFiles)(int number) = nullptr;
// The number whose files a first Done warned about: a second Done on the
// same number replaces them.
int warnedNumber = -1;

bool checkSaveAs(NumberForm &form)
{
    int number;
    if (!FormNumber(form, NumberField, number) || number < 0 || number > HighestNumber) {
        snprintf(form.message, sizeof form.message, "Number: a number from 0 to %d", int(HighestNumber));
        return false;
    }
    if (number != warnedNumber && wouldReplaceOtherFiles && wouldReplaceOtherFiles(number)) {
        warnedNumber = number;
        snprintf(form.message, sizeof form.message, "Scenario %d's files exist:\nDone again replaces them",
                 number);
        return false;
    }
    return true;
}

NumberForm saveAsForm = {
    "Save as scenario", "GameNNN.scn, MapNN.set and\nMapNN.stm of that number", 1, NumberCharacters,
    {"Number"}, {}, checkSaveAs, "", false};

}  // namespace

int StartSaveAsForm(int number, bool (*replacesOtherFiles)(int number))
{
    wouldReplaceOtherFiles = replacesOtherFiles;
    warnedNumber = -1;
    snprintf(saveAsForm.texts[NumberField], sizeof saveAsForm.texts[NumberField], "%d", number);
    return PrepareNumberForm(saveAsForm);
}

bool SaveAsFormResult(int &number)
{
    return saveAsForm.accepted && FormNumber(saveAsForm, NumberField, number);
}
