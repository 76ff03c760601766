/*
 * Writes a file beside its target and swaps it in with one rename, so the target holds either its
 * old content or the whole new one. The constructor opens the file, Write appends to it, and
 * Commit, called once after the last Write, syncs, names, closes and renames it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "tools/kdm/host_files.h"
#include "tools/kdm/image_output_file.h"

namespace launcher::tools {

namespace fs = std::filesystem;

namespace {

// A name beside the output that no one else uses.
fs::path HiddenNameBeside(const fs::path& Output, std::random_device& Random) {
  // Staying in the output's folder keeps the later rename within one file system: "out/a.iso" may
  // give "out/.a.iso.kdm-123".
  return Output.parent_path() /
         ("." + Output.filename().string() + ".kdm-" + std::to_string(Random()));
}

}  // namespace

TImageOutputFile::TImageOutputFile(fs::path Output) : FOutput(std::move(Output)) {
  fs::path Folder = FOutput.parent_path();
  if (Folder.empty()) Folder = ".";
  // Made with the permissions of a newly created file (0666 less the umask).
  FFd = ::open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (FFd >= 0) return;
  // These two errors mean that the file system or the kernel has no O_TMPFILE; others, such as a
  // missing folder, would stop a named file too.
  if (errno != EOPNOTSUPP && errno != EISDIR) Fail(errno);
  std::random_device Random;
  for (int Try = 0; Try < 100 && FFd < 0; ++Try) {
    FNamed = HiddenNameBeside(FOutput, Random);
    // O_EXCL makes a name already taken fail with EEXIST, and the loop then draws another.
    FFd = ::open(FNamed.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (FFd < 0 && errno != EEXIST) break;
  }
  if (FFd < 0) {
    const int Error = errno;
    FNamed.clear();
    Fail(Error);
  }
}

TImageOutputFile::~TImageOutputFile() {
  if (FFd >= 0) ::close(FFd);
  if (!FCommitted && !FNamed.empty()) {
    std::error_code Ignored;
    fs::remove(FNamed, Ignored);
  }
}

void TImageOutputFile::Write(const unsigned char* Bytes, std::size_t Size) {
  while (Size > 0) {
    const ssize_t Written = ::write(FFd, Bytes, Size);
    if (Written < 0 && errno == EINTR) continue;
    // A return of zero sets no errno, so a full disk is reported instead.
    if (Written <= 0) Fail(Written < 0 ? errno : ENOSPC);
    Bytes += Written;
    Size -= static_cast<std::size_t>(Written);
  }
}

void TImageOutputFile::Commit() {
  if (::fsync(FFd) != 0) Fail(errno);
  if (FNamed.empty()) {
    // A file without a name gets one through its /proc entry, then takes the output's place.
    std::random_device Random;
    const std::string Self = "/proc/self/fd/" + std::to_string(FFd);
    for (int Try = 0; Try < 100 && FNamed.empty(); ++Try) {
      const fs::path Name = HiddenNameBeside(FOutput, Random);
      // linkat cannot replace an existing file, hence the hidden name first and the rename after.
      // FNamed is set only once the link exists, so the destructor removes no one else's file.
      if (::linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        FNamed = Name;
      } else if (errno != EEXIST) {
        Fail(errno);
      }
    }
    if (FNamed.empty()) Fail(EEXIST);
  }
  const int Fd = FFd;
  // Cleared before close, so that the destructor does not close the same number again when close
  // fails.
  FFd = -1;
  if (::close(Fd) != 0) Fail(errno);
  if (::rename(FNamed.c_str(), FOutput.c_str()) != 0) Fail(errno);
  FCommitted = true;
}

void TImageOutputFile::Fail(int Error) const {
  throw EHostFileError("Cannot write file " + Quoted(FOutput.string()) + ": " +
                       std::strerror(Error));
}

}  // namespace launcher::tools
