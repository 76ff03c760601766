#pragma once

#include <cstddef>
#include <filesystem>

namespace launcher::tools {

// The image being written: a file beside the output that has no name until Commit, so that
// neither a failure nor an interrupt leaves part of an image behind. Where the file system
// cannot make a file without a name, it is a hidden named file, removed on failure.
class TImageOutputFile {
 public:
  // Throws EHostFileError naming Output when no file can be made beside it.
  explicit TImageOutputFile(std::filesystem::path Output);
  TImageOutputFile(const TImageOutputFile&) = delete;
  TImageOutputFile& operator=(const TImageOutputFile&) = delete;
  ~TImageOutputFile();

  // Appends the bytes; throws EHostFileError naming the output.
  void Write(const unsigned char* Bytes, std::size_t Size);

  // Makes the bytes durable and puts the file in the output's place; throws EHostFileError.
  void Commit();

 private:
  [[noreturn]] void Fail(int Error) const;

  std::filesystem::path FOutput;
  std::filesystem::path FNamed;  // the hidden name, when the file has one before Commit
  int FFd = -1;
  bool FCommitted = false;
};

}  // namespace launcher::tools
