// What a table cell shows: its value in its column's type and precision, in the operator's
// locale, never in exponent notation, without group separators (as numeric controls show
// their values).
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/ui/ui_table_rows.h"

namespace ui {

enum class ColumnKind : std::uint8_t { kInteger, kDouble, kText };

struct ColumnFormat {
  ColumnKind kind = ColumnKind::kDouble;
  int precision = -1;  // digits after the point of a double; -1: as many as the value needs
};

// The locale cells are shown in: the operator's, without group separators.
QLocale CellLocale();

// Empty cells show nothing; integer cells, and any number in an integer column, show as
// whole numbers. A double without a precision shows the fewest digits that give it back;
// a single-precision value that would take more than 9 significant digits shows the fewest
// that give the single back (a meter's 15428.32 is not shown as 15428.3203125).
QString CellText(UiCellType type, double number, const std::string &text, ColumnFormat format,
                 const QLocale &locale);

}  // namespace ui
