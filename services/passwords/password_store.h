// One optional user password, kept under SOFTWARE\Zorvek1 value `Main` as a salted one-way
// hash. Each operation asks for the password in its own modal dialog with masked fields.
// Only a missing or empty `Main` means "no password". While the settings file of this run
// could not be read, or `Main` (or its key) is there but is not a hash this store writes,
// a password counts as set and every check fails with a message saying why, until the
// file is readable again or a new password is set: damage never opens what it protects.
#pragma once

// Longest password the fields take.
inline constexpr int kPasswordMaxLength = 255;

// 1 when a password is set (a damaged value counts as set), else 0.
int Quorin_GEN_Existe_Password();
// 0 when no password is set or the one entered is right; -1 when the dialog is left with
// the exit button or closed, or the password is wrong.
int Quorin_GEN_Verificar_Password();
// 0 when no password is set; 1 when the one entered is right and the password has been
// removed; -1 on exit, on a wrong password or when the removal cannot be stored.
int Quorin_GEN_Eliminar_Password();
// -1 when a password is already set (no dialog); 1 when a new one has been stored; 0 on
// exit, on an empty entry, on two different entries or when it cannot be stored. With the
// settings unreadable this run, or a damaged entry, the dialog is shown and the new
// password replaces whatever was lost.
int Quorin_GEN_Annadir_Password();
// 0 when no password is set (no dialog); 1 when it has been changed; -1 on exit, a wrong
// old password, an empty or unrepeated new one, or when the new one cannot be stored.
int Quorin_GEN_Modificar_Password();

// The dialog panel: a top-level panel with the OK and exit buttons (the exit button is the
// close control). Returns its handle or the first negative result the run time gave.
int BuildPASSWORD(int panel_padre);
