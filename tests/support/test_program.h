// What a test needs of the program as a whole.
#pragma once

// Registers every callback of the program by name, as the program does at start.
void RegisterProgramCallbacks();
