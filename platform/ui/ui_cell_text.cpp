#include "platform/ui/ui_cell_text.h"

#include <charconv>
#include <cmath>

namespace ui {

namespace {

// Past this a double holds no fraction, and a long long no longer holds it.
constexpr double kWholeLimit = 9.0e18;

template <typename T>
QString Shortest(T value, const QLocale &locale) {
  char digits[400];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  QString text = QString::fromLatin1(digits, end.ptr - digits);
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  text.replace(QLatin1Char('-'), locale.negativeSign());
  return text;
}

QString Whole(double number, const QLocale &locale) {
  if (!std::isfinite(number)) return Shortest(number, locale);
  if (std::fabs(number) >= kWholeLimit) return locale.toString(number, 'f', 0);
  return locale.toString(static_cast<qlonglong>(std::llround(number)));
}

}  // namespace

QLocale CellLocale() {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale;
}

QString CellText(UiCellType type, double number, const std::string &text, ColumnFormat format,
                 const QLocale &locale) {
  switch (type) {
    case VAL_CELL_EMPTY:
      return {};
    case VAL_CELL_TEXT:
      return QString::fromStdString(text);
    case VAL_CELL_INTEGER:
    case VAL_CELL_UNSIGNED:
      return Whole(number, locale);
    case VAL_CELL_DOUBLE:
      break;
  }
  if (format.kind == ColumnKind::kInteger) return Whole(number, locale);
  if (number == 0.0) number = 0.0;  // no "-0"
  if (format.precision >= 0 && std::isfinite(number))
    return locale.toString(number, 'f', format.precision);
  const auto single = static_cast<float>(number);
  if (std::isfinite(number) && static_cast<double>(single) == number)
    return Shortest(single, locale);
  return Shortest(number, locale);
}

}  // namespace ui
