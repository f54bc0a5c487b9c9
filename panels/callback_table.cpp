#include "panels/callback_table.h"

void RegisterAllCallbacks() {}
