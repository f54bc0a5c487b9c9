/*
 * Registers the program's callbacks through the panels' callback table.
 */
#include "tests/support/test_program.h"

#include "panels/callback_table.h"

void RegisterProgramCallbacks() { RegisterAllCallbacks(); }
