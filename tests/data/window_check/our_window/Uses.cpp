// A library that reaches one of our windows: refused everywhere the check runs.
#include "core/ProgramState.h"
#include "dialogs/fit/TCDCForm.h"
