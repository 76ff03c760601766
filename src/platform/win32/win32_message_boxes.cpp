#include "platform/win32/win32_message_boxes.h"

#include "platform/win32/windows_api.h"
#include "support/box_text.h"

namespace launcher::platform::win32 {

namespace {

UINT KindFlags(TMessageKind Kind) {
  switch (Kind) {
    case TMessageKind::Error:
      return MB_ICONERROR;
    case TMessageKind::Warning:
      return MB_ICONWARNING;
    case TMessageKind::Plain:
      break;
  }
  return 0;
}

UINT ButtonFlags(TMessageButtons Buttons) {
  switch (Buttons) {
    case TMessageButtons::OKCancel:
      return MB_OKCANCEL;
    case TMessageButtons::RetryCancel:
      return MB_RETRYCANCEL;
    case TMessageButtons::OK:
      break;
  }
  return MB_OK;
}

// The button the box answered with; Closed for an answer that is none of its buttons, as the
// cancel of a box without Cancel is.
TMessageAnswer Answer(int Result, TMessageButtons Buttons, TMessageAnswer Closed) {
  const bool HasOK = Buttons != TMessageButtons::RetryCancel;
  const bool HasCancel = Buttons != TMessageButtons::OK;
  const bool HasRetry = Buttons == TMessageButtons::RetryCancel;
  if (Result == IDOK && HasOK) return TMessageAnswer::OK;
  if (Result == IDCANCEL && HasCancel) return TMessageAnswer::Cancel;
  if (Result == IDRETRY && HasRetry) return TMessageAnswer::Retry;
  return Closed;
}

}  // namespace

TMessageAnswer ShowMessageBox(TWin32Application& Application, TMessageKind Kind,
                              const std::string& Caption, const std::string& Text,
                              TMessageButtons Buttons) {
  const TMessageAnswer Closed =
      Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::Cancel;
  if (Application.Terminated()) return Closed;

  HWND Owner = GetActiveWindow();
  if (Owner == nullptr) Owner = Application.Window();
  // With an owner, a task-modal box disables only that owner: the modal state disables the
  // other script windows.
  const UINT Flags =
      KindFlags(Kind) | ButtonFlags(Buttons) | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
  Application.HoldTaskBarEntry();
  Application.EnterModal(Owner);
  // The text is data, never a format.
  const int Result = MessageBoxA(Owner, support::BoxText(Text).c_str(), Caption.c_str(), Flags);
  Application.LeaveModal();
  Application.DropTaskBarEntry();
  // The quit request ends the box's loop, which closes it.
  if (Application.Terminated()) return Closed;
  return Answer(Result, Buttons, Closed);
}

}  // namespace launcher::platform::win32
