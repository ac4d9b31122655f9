// Scenario settings dialog (placeholder).
#include "dialogs/dialogs.h"
DIALOG ScenarioDialog[ScenarioDialogObjects + 1];
bool scenarioDialogAccepted;
int ScenarioDialogProc(int msg, DIALOG *d, int c) { return d_clear_proc(msg, d, c); }
int CountryEditProc(int msg, DIALOG *d, int c) { return d_edit_proc(msg, d, c); }
int CancelButtonProc(int msg, DIALOG *d, int c) { return d_button_proc(msg, d, c); }
