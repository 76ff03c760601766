#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "backends/win32/owned_handle.h"
#include "platform/file_system.h"

namespace launcher::backends::win32 {

// A file on disk read at a position of its own, through a handle opened for reading.
class TWin32InputFile final : public platform::TInputFile {
 public:
  // Path names the file in messages.
  TWin32InputFile(TOwnedHandle File, std::string Path)
      : FFile(std::move(File)), FPath(std::move(Path)) {}

  std::int64_t Size() const override;
  std::int64_t Position() const override { return FPosition; }
  void Seek(std::int64_t Position) override;
  std::size_t Read(void* Buffer, std::size_t Count) override;

 private:
  TOwnedHandle FFile;
  std::string FPath;
  std::int64_t FPosition = 0;
};

}  // namespace launcher::backends::win32
