// The language switch both meter models' menus run: stores the choice, rebuilds the text
// table from the language file and asks, in the chosen language, for a restart.
#pragma once

// Switches to language `number` (1-based section of the language file).
void SwitchLanguage(int number);
