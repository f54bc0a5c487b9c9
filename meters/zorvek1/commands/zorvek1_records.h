// The Zorvek1's records; both meter models share their layouts.
#pragma once

#include "meters/common/meter_records.h"
