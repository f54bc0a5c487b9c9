// Message, confirmation and prompt popups. Texts are shown as plain text, never as markup.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ui_internal.h"

using namespace ui;

int MessagePopup(const char *title, const char *message) {
  if (!IsUserInterfaceInitialised()) return Fail("MessagePopup", UIE_NOT_INITIALISED);
  // In test mode nothing is shown; the popup is only recorded, as if OK had been pressed.
  if (TestMode()) {
    RecordPopup("message", title, message, {"OK"});
    return 0;
  }
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(title), FromUtf8(message), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  // Blocks in a local event loop until the box is closed.
  box.exec();
  return 0;
}

int ConfirmPopup(const char *title, const char *message) {
  if (!IsUserInterfaceInitialised()) return Fail("ConfirmPopup", UIE_NOT_INITIALISED);
  if (TestMode()) {
    RecordPopup("confirm", title, message, {"Yes", "No"});
    // The test script decides the answer instead of the user.
    return NextScriptedConfirm();
  }
  QMessageBox box(QMessageBox::Question, FromUtf8(title), FromUtf8(message),
                  QMessageBox::Yes | QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  // No is the default, so pressing Enter answers No. Closing the box also returns 0.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? 1 : 0;
}

int PromptPopup(const char *title, const char *message, char *response, std::size_t size,
                int masked) {
  if (!IsUserInterfaceInitialised()) return Fail("PromptPopup", UIE_NOT_INITIALISED);
  if (!response || size == 0) return Fail("PromptPopup", UIE_BAD_VALUE);
  // The response is emptied up front, so every return of 0 after this point leaves an empty
  // string.
  response[0] = '\0';
  if (TestMode()) {
    RecordPopup("prompt", title, message, {"OK", "Cancel"});
    std::string text;
    // When the script has no prompt answer left, this counts as Cancel.
    if (!NextScriptedPrompt(&text)) return 0;
    CopyBounded(QString::fromStdString(text), response, size);
    return 1;
  }
  QDialog dialog;
  dialog.setWindowTitle(FromUtf8(title));
  // Every widget is parented to the dialog, so all are deleted with it when it goes out of scope.
  auto *layout = new QVBoxLayout(&dialog);
  auto *label = new QLabel(FromUtf8(message), &dialog);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  auto *entry = new QLineEdit(&dialog);
  // One byte is kept for the terminator, and the length is capped at QLineEdit's own maximum of
  // 32767. For example, a size of 64 allows 63 characters.
  entry->setMaxLength(static_cast<int>(std::min<std::size_t>(size - 1, 32767)));
  if (masked) entry->setEchoMode(QLineEdit::Password);
  layout->addWidget(entry);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) CopyBounded(entry->text(), response, size);
  entry->clear();  // a masked entry is a secret; keep it no longer than needed
  return ok ? 1 : 0;
}
