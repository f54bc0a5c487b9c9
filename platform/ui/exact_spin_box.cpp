#include "platform/ui/exact_spin_box.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace {
// Digits the operator may type; what is typed beyond the shown precision is kept.
constexpr int kTypedDigits = 15;

bool SameValue(double a, double b) {
  // Bit for bit: 0.0 and -0.0 show differently, and two NaNs are one empty field.
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

ExactSpinBox::ExactSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {
  setDecimals(kTypedDigits);
  // Only operator changes arrive here: values set from code block the signals.
  connect(this, &QDoubleSpinBox::valueChanged, this, [this](double typed) {
    exact_ = typed;
    typedIntoEmpty_ = false;
  });
  // Typing into an empty field starts from the number held underneath; if the operator
  // types that very number, Qt sees no change, but "not a number" was replaced.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
    if (!std::isnan(exact_) || text.isEmpty()) return;
    exact_ = value();
    typedIntoEmpty_ = true;
  });
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (!typedIntoEmpty_) return;
    typedIntoEmpty_ = false;
    emit valueChanged(value());
  });
}

void ExactSpinBox::setExact(double value) {
  const double kept = std::isnan(value) ? value : std::clamp(value, minimum(), maximum());
  const QString shown = lineEdit()->text();
  if (SameValue(kept, exact_) && shown == textFromValue(this->value())) return;
  QSignalBlocker block(this);
  exact_ = kept;
  typedIntoEmpty_ = false;
  if (std::isnan(kept)) {
    lineEdit()->clear();
  } else if (value != this->value()) {
    setValue(value);
  } else {
    lineEdit()->setText(textFromValue(this->value()));  // -0.0 after 0.0, or an edit undone
  }
}

double ExactSpinBox::exact() const {
  return std::isnan(exact_) ? exact_ : std::clamp(exact_, minimum(), maximum());
}

void ExactSpinBox::setShownDecimals(int digits) {
  shown_ = std::clamp(digits, 0, kTypedDigits);
  QSignalBlocker block(this);
  if (std::isnan(exact_)) return;
  lineEdit()->setText(textFromValue(value()));  // the text again in the new precision
}

QString ExactSpinBox::textFromValue(double value) const {
  if (std::isnan(exact_) && !measuring_) return {};
  QString text = locale().toString(value, 'f', shown_);
  if (!isGroupSeparatorShown()) text.remove(locale().groupSeparator());
  return text;
}

double ExactSpinBox::valueFromText(const QString &text) const {
  // The shown text, rounded, read back when the operator leaves the field untouched, is
  // not a new value.
  if (!std::isnan(exact_) && text == textFromValue(exact_)) return value();
  return QDoubleSpinBox::valueFromText(text);
}

// Qt measures the control by the texts of its range; a field showing no number is as wide
// as one showing a number.
QSize ExactSpinBox::sizeHint() const {
  measuring_ = true;
  QSize size = QDoubleSpinBox::sizeHint();
  measuring_ = false;
  return size;
}

QSize ExactSpinBox::minimumSizeHint() const {
  measuring_ = true;
  QSize size = QDoubleSpinBox::minimumSizeHint();
  measuring_ = false;
  return size;
}

}  // namespace ui
