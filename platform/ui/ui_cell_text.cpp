#include "platform/ui/ui_cell_text.h"

#include <charconv>
#include <cmath>

namespace ui {

namespace {

// Past this a double holds no fraction, and a long long no longer holds it.
constexpr double kWholeLimit = 9.0e18;

// A single-precision value is told apart from its neighbours by 9 significant digits.
constexpr int kSingleDigits = 9;

template <typename T>
std::string Fixed(T value) {
  char digits[400];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  return std::string(digits, end.ptr);
}

int SignificantDigits(const std::string &fixed) {
  int n = 0;
  bool started = false;
  for (char ch : fixed) {
    if (ch < '0' || ch > '9') continue;
    started = started || ch != '0';
    if (started) ++n;
  }
  return n;
}

QString Localised(const std::string &fixed, const QLocale &locale) {
  QString text = QString::fromLatin1(fixed.data(), static_cast<qsizetype>(fixed.size()));
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  text.replace(QLatin1Char('-'), locale.negativeSign());
  return text;
}

QString Whole(double number, const QLocale &locale) {
  if (!std::isfinite(number)) return Localised(Fixed(number), locale);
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
  // A meter's single shown exactly when that takes few digits (1234567.75), else by the
  // fewest digits that give the single back (15428.32, not 15428.3203125).
  const std::string exact = Fixed(number);
  const auto single = static_cast<float>(number);
  if (std::isfinite(number) && static_cast<double>(single) == number &&
      SignificantDigits(exact) > kSingleDigits)
    return Localised(Fixed(single), locale);
  return Localised(exact, locale);
}

}  // namespace ui
