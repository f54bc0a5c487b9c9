/*
 * Hands the process arguments to ProgramMain and returns its exit code.
 */
#include "panels/main/program_shell.h"

int main(int argc, char *argv[]) { return ProgramMain(argc, argv); }
