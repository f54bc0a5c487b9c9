// The logger family: the module panel, the two download panels, their export and clear.
#pragma once

// Binds the panel file's callback names of this panel family.
void RegisterLoggerCallbacks();
