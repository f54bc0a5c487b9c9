// Gives a finished file a name that no file holds yet, never replacing one, on every file
// system: with a hard link where the folder has them, else (FAT, exFAT: a USB stick) by
// creating the name exclusively and renaming the file onto that empty file of our own.
#pragma once

#include <functional>
#include <string>

// Tries the names candidate(1), candidate(2), ... up to `attempts` in order and moves
// `finished` (a file in the same folder) to the first that does not exist; a name that
// another process creates at the same moment is skipped. true with the name in *placed;
// false when every name is taken or the folder refuses (then `finished` is left as it is).
bool PlaceUnderFreeName(const std::string &finished,
                        const std::function<std::string(int)> &candidate, int attempts,
                        std::string *placed);
