// Unit tools (placeholder).
#include "tools/tools.h"
#include <allegro.h>
UnitToPlace CurrentUnit;
UnitChoiceTexts UnitChoiceText = {"0", "0", "0", "0"};
void PlaceUnitClick() {}
void StrengthClick() {}
void ExperienceClick() {}
void EntrenchClick() {}
void ShowCurrentUnit() {}
void LoadCurrentUnitFromChoice() {}
int CategoryRadioProc(int msg, DIALOG *d, int c) { return d_radio_proc(msg, d, c); }
void RunToolOfMode(int) {}
