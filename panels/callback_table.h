// The program's functions that the panel file names as callbacks.
#pragma once

void RegisterAllCallbacks();
