/*
 * Collects a file's bytes chunk by chunk until a read brings none, without asking for its size.
 */
#include "backends/linux/host_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "backends/posix/file_descriptor.h"

namespace launcher::backends::linux_system {

std::optional<std::string> ReadHostText(const std::filesystem::path& File) {
  const posix::TFileDescriptor Input(::open(File.c_str(), O_RDONLY | O_CLOEXEC));
  if (!Input.IsOpen()) return std::nullopt;
  std::string Text;
  char Chunk[4096];
  for (;;) {
    const ::ssize_t Count = ::read(Input.Get(), Chunk, sizeof Chunk);
    // A signal that came before any byte was read is not the end; without another try the text
    // would be cut short.
    if (Count < 0 && errno == EINTR) continue;
    if (Count <= 0) break;
    Text.append(Chunk, static_cast<std::size_t>(Count));
  }
  return Text;
}

}  // namespace launcher::backends::linux_system
