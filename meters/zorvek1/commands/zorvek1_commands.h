// The whole Zorvek1 command set.
#pragma once

#include "meters/zorvek1/commands/clear_commands.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/commands/zorvek1_records.h"
