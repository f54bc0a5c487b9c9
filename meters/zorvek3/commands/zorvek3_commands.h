// The whole Zorvek3 command set: the base meter and its expansion modules.
#pragma once

#include "meters/zorvek3/commands/clear_commands.h"
#include "meters/zorvek3/commands/configuration_commands.h"
#include "meters/zorvek3/commands/measurement_reads.h"
#include "meters/zorvek3/commands/zorvek3_records.h"
#include "meters/zorvek3/modules/module_commands.h"
