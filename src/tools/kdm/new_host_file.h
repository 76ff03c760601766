#pragma once

#include <filesystem>

namespace launcher::tools {

// The tools' new host files through the C library's descriptors, in one form for POSIX systems
// and one for Windows (kdm.exe), where the calls have other names and files are opened as
// bytes, never as text.

// Creates Path for writing, failing when it exists already (or, on Windows, when it is being
// created by another program at the same time); not inherited by programs started meanwhile.
// The descriptor, or -1 with errno telling why (EEXIST: the name is taken).
int CreateNewHostFile(const std::filesystem::path& Path);

// Makes what was written to the file durable.
bool SyncHostFile(int Fd);

// Closes the descriptor; false when the close reports an error.
bool CloseHostFile(int Fd);

}  // namespace launcher::tools
