#pragma once

// Binds the panel file's callbacks of panels still to come to a function that does nothing.
void RegisterPanelsToCome();
