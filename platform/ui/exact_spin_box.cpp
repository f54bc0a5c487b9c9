#include "platform/ui/exact_spin_box.h"

#include <QSignalBlocker>
#include <algorithm>

namespace ui {

namespace {
// Digits the operator may type; what is typed beyond the shown precision is kept.
constexpr int kTypedDigits = 15;
}  // namespace

ExactSpinBox::ExactSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {
  setDecimals(kTypedDigits);
  // Only operator changes arrive here: values set from code block the signals.
  connect(this, &QDoubleSpinBox::valueChanged, this, [this](double typed) { exact_ = typed; });
}

void ExactSpinBox::setExact(double value) {
  QSignalBlocker block(this);
  setValue(value);
  exact_ = std::clamp(value, minimum(), maximum());
}

double ExactSpinBox::exact() const { return std::clamp(exact_, minimum(), maximum()); }

void ExactSpinBox::setShownDecimals(int digits) {
  shown_ = std::clamp(digits, 0, kTypedDigits);
  QSignalBlocker block(this);
  setValue(value());  // shows the text again in the new precision
}

QString ExactSpinBox::textFromValue(double value) const {
  QString text = locale().toString(value, 'f', shown_);
  if (!isGroupSeparatorShown()) text.remove(locale().groupSeparator());
  return text;
}

double ExactSpinBox::valueFromText(const QString &text) const {
  // The shown text, rounded, read back when the operator leaves the field untouched, is
  // not a new value.
  if (text == textFromValue(exact_)) return value();
  return QDoubleSpinBox::valueFromText(text);
}

}  // namespace ui
