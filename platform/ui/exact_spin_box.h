// A numeric control that holds exactly the value set from code or typed by the operator.
// QDoubleSpinBox rounds its value to the digits it shows; here the precision decides only
// what is shown, and the value is kept beside it, so a panel that reads its controls back
// and writes them to the meter writes what the meter sent, not a rounded copy.
#pragma once

#include <QDoubleSpinBox>

namespace ui {

class ExactSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit ExactSpinBox(QWidget *parent = nullptr);

  // From code: no signal, the value kept whole (within the control's range). A value that
  // is not a number shows as an empty field and reads back as not a number. Setting what
  // the control already holds and shows touches nothing.
  void setExact(double value);
  double exact() const;

  void setShownDecimals(int digits);
  int shownDecimals() const { return shown_; }

  QString textFromValue(double value) const override;
  double valueFromText(const QString &text) const override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  double exact_ = 0.0;
  int shown_ = 2;
  bool typedIntoEmpty_ = false;
  mutable bool measuring_ = false;
};

}  // namespace ui
