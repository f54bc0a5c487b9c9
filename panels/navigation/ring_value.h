// Rings whose value comes from the meter. A code the panel file's list does not name is
// still what the meter holds: it is shown as its number and kept, so a save without edits
// writes it back instead of the ring's first item.
#pragma once

// Selects `valor` in the ring, adding an item that reads the number when the list lacks it.
int Zorvek1_Poner_Anillo(int panel, int control, int valor);
