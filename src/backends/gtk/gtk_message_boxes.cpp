#include "backends/gtk/gtk_message_boxes.h"

#include <gtk/gtk.h>

#include "support/box_text.h"
#include "support/cp1252.h"

namespace launcher::backends::gtk {

namespace {

// GTK has no response of its own for Retry; positive ids are the application's.
constexpr gint RetryResponse = 1;

GtkMessageType MessageType(platform::TMessageKind Kind) {
  switch (Kind) {
    case platform::TMessageKind::Error:
      return GTK_MESSAGE_ERROR;
    case platform::TMessageKind::Warning:
      return GTK_MESSAGE_WARNING;
    case platform::TMessageKind::Plain:
      break;
  }
  return GTK_MESSAGE_OTHER;
}

struct TDialogState {
  gint Response = GTK_RESPONSE_NONE;
  bool Answered = false;
};

void Responded(GtkDialog* /*Dialog*/, gint Response, gpointer Data) {
  auto& State = *static_cast<TDialogState*>(Data);
  State.Response = Response;
  State.Answered = true;
}

// The dialog stays until the answer has been read; closing it only answers.
gboolean KeepOnDelete(GtkWidget* /*Dialog*/, GdkEvent* /*Event*/, gpointer /*Data*/) {
  return TRUE;
}

platform::TMessageAnswer Answer(gint Response, platform::TMessageAnswer Closed) {
  switch (Response) {
    case GTK_RESPONSE_OK:
      return platform::TMessageAnswer::OK;
    case GTK_RESPONSE_CANCEL:
      return platform::TMessageAnswer::Cancel;
    case RetryResponse:
      return platform::TMessageAnswer::Retry;
    default:
      return Closed;
  }
}

// The text in UTF-8, with a zero-width space after every 64 characters of a run without blanks:
// the toolkit breaks lines only between words, so one long word would make the box wider than
// the screen and take its buttons out of reach.
std::string Breakable(const std::string& Text) {
  constexpr int MaxRun = 64;
  const std::string Utf8 = support::Cp1252ToUtf8(Text);
  std::string Result;
  int Run = 0;
  for (const char Ch : Utf8) {
    // Only the first byte of a character counts.
    if ((static_cast<unsigned char>(Ch) & 0xC0) != 0x80) {
      const bool Blank = Ch == ' ' || Ch == '\t' || Ch == '\n' || Ch == '\r';
      Run = Blank ? 0 : Run + 1;
      if (Run > MaxRun) {
        Result += "\xE2\x80\x8B";  // zero-width space
        Run = 1;
      }
    }
    Result += Ch;
  }
  return Result;
}

}  // namespace

platform::TMessageAnswer ShowMessageDialog(TGtkApplication& Application,
                                           platform::TMessageKind Kind, const std::string& Caption,
                                           const std::string& Text,
                                           platform::TMessageButtons Buttons) {
  const platform::TMessageAnswer Closed = Buttons == platform::TMessageButtons::OK
                                              ? platform::TMessageAnswer::OK
                                              : platform::TMessageAnswer::Cancel;
  if (Application.Terminated()) return Closed;

  // The text is data, never a format.
  GtkWidget* Dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(Kind), GTK_BUTTONS_NONE, "%s",
                             Breakable(support::BoxText(Text)).c_str());
  gtk_window_set_title(GTK_WINDOW(Dialog), support::Cp1252ToUtf8(Caption).c_str());
  gtk_window_set_keep_above(GTK_WINDOW(Dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(Dialog), GTK_WIN_POS_CENTER);
  switch (Buttons) {
    case platform::TMessageButtons::OK:
      gtk_dialog_add_button(GTK_DIALOG(Dialog), "_OK", GTK_RESPONSE_OK);
      gtk_dialog_set_default_response(GTK_DIALOG(Dialog), GTK_RESPONSE_OK);
      break;
    case platform::TMessageButtons::OKCancel:
      gtk_dialog_add_button(GTK_DIALOG(Dialog), "_OK", GTK_RESPONSE_OK);
      gtk_dialog_add_button(GTK_DIALOG(Dialog), "_Cancel", GTK_RESPONSE_CANCEL);
      gtk_dialog_set_default_response(GTK_DIALOG(Dialog), GTK_RESPONSE_OK);
      break;
    case platform::TMessageButtons::RetryCancel:
      gtk_dialog_add_button(GTK_DIALOG(Dialog), "_Retry", RetryResponse);
      gtk_dialog_add_button(GTK_DIALOG(Dialog), "_Cancel", GTK_RESPONSE_CANCEL);
      gtk_dialog_set_default_response(GTK_DIALOG(Dialog), RetryResponse);
      break;
  }

  TDialogState State;
  g_signal_connect(Dialog, "response", G_CALLBACK(&Responded), &State);
  g_signal_connect(Dialog, "delete-event", G_CALLBACK(&KeepOnDelete), nullptr);
  gtk_widget_show_all(Dialog);
  gtk_window_present(GTK_WINDOW(Dialog));
  Application.RunWhile([&State] { return !State.Answered; });
  // Nothing may reach the state once this frame has gone.
  g_signal_handlers_disconnect_by_data(Dialog, &State);
  gtk_widget_destroy(Dialog);
  return Answer(State.Response, Closed);
}

}  // namespace launcher::backends::gtk
