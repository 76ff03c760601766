#pragma once

#include <string_view>

namespace launcher::indexopener {

// Asks the desktop to open Document, a Windows-form path relative to the current folder, with
// the default handler for its kind of file: one open request, with the window hidden, no
// parameters and no working folder, without waiting for the handler. Nothing is reported: a
// missing document or handler fails silently in the handler or here.
void OpenWithDefaultHandler(std::string_view Document) noexcept;

}  // namespace launcher::indexopener
