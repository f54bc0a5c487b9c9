// The built-in Russian table: texts 0 to 377, UTF-8.
#pragma once

extern const char *const kRussianTexts[378];
