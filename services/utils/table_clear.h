// Emptying a table control.
#pragma once

// Deletes every column and row of the table; it is hidden meanwhile so it does not redraw
// cell by cell.
void Quorin_GEN_Borra_tabla(int panel, int control);
