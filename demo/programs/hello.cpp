// The demo disc's program: what a user sees when the menu's "Run hello" button starts a program
// from the disc. It shows one message and ends when the message is closed.

#include <gtk/gtk.h>

int main(int Count, char** Arguments) {
  if (!gtk_init_check(&Count, &Arguments)) return 1;
  GtkWidget* Dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", "Hello from the disc");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(Dialog), "%s",
      "This program was started by the demo disc's menu, straight from the disc.");
  gtk_window_set_title(GTK_WINDOW(Dialog), "Demo Disc");
  gtk_dialog_run(GTK_DIALOG(Dialog));
  gtk_widget_destroy(Dialog);
  return 0;
}
