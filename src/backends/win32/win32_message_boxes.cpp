#include "backends/win32/win32_message_boxes.h"

#include "backends/win32/windows_api.h"
#include "support/box_text.h"

namespace launcher::backends::win32 {

namespace {

UINT KindFlags(platform::TMessageKind Kind) {
  switch (Kind) {
    case platform::TMessageKind::Error:
      return MB_ICONERROR;
    case platform::TMessageKind::Warning:
      return MB_ICONWARNING;
    case platform::TMessageKind::Plain:
      break;
  }
  return 0;
}

UINT ButtonFlags(platform::TMessageButtons Buttons) {
  switch (Buttons) {
    case platform::TMessageButtons::OKCancel:
      return MB_OKCANCEL;
    case platform::TMessageButtons::RetryCancel:
      return MB_RETRYCANCEL;
    case platform::TMessageButtons::OK:
      break;
  }
  return MB_OK;
}

// The button the box answered with; Closed for an answer that is none of its buttons, as the
// cancel of a box without Cancel is.
platform::TMessageAnswer Answer(int Result, platform::TMessageButtons Buttons,
                                platform::TMessageAnswer Closed) {
  const bool HasOK = Buttons != platform::TMessageButtons::RetryCancel;
  const bool HasCancel = Buttons != platform::TMessageButtons::OK;
  const bool HasRetry = Buttons == platform::TMessageButtons::RetryCancel;
  if (Result == IDOK && HasOK) return platform::TMessageAnswer::OK;
  if (Result == IDCANCEL && HasCancel) return platform::TMessageAnswer::Cancel;
  if (Result == IDRETRY && HasRetry) return platform::TMessageAnswer::Retry;
  return Closed;
}

}  // namespace

platform::TMessageAnswer ShowMessageBox(TWin32Application& Application, platform::TMessageKind Kind,
                                        const std::string& Caption, const std::string& Text,
                                        platform::TMessageButtons Buttons) {
  const platform::TMessageAnswer Closed = Buttons == platform::TMessageButtons::OK
                                              ? platform::TMessageAnswer::OK
                                              : platform::TMessageAnswer::Cancel;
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

}  // namespace launcher::backends::win32
