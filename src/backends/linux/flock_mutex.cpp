/*
 * Turns a name into a lock file in one folder and takes flock on it without waiting. Open finds a
 * lock file that is still in use or opens one, and hands out a mutex that shares it. Each mutex
 * counts its own ownerships and the lock file counts those of its mutexes together, so the system
 * lock is taken with the first and dropped with the last. An empty name gets a mutex that is only
 * a counter.
 */
#include "backends/linux/flock_mutex.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "backends/posix/file_descriptor.h"

namespace launcher::backends::linux_system {

namespace fs = std::filesystem;

namespace {

// Long enough for every name the launcher makes escaped in full; a longer one is cut.
constexpr std::size_t MaxEscapedLength = 160;
constexpr std::size_t CutEscapedLength = 100;

bool IsPlain(unsigned char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_' ||
         C == '-';
}

// GLib allocates the digest text, 64 lower-case hex digits, so it is copied and then given back
// with g_free.
std::string Sha256Hex(const std::string& Text) {
  gchar* Digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(Text.data()), Text.size());
  std::string Result(Digest);
  g_free(Digest);
  return Result;
}

}  // namespace

// One open lock file, shared by the factory's mutexes of its name.
class TFlockMutexFactory::TLockFile {
 public:
  explicit TLockFile(int Fd) : FFile(Fd) {}
  int Fd() const { return FFile.Get(); }
  int Owners = 0;  // ownerships taken in this process and not yet released

 private:
  posix::TFileDescriptor FFile;
};

class TFlockMutexFactory::TNamedMutex final : public platform::TSystemMutex {
 public:
  explicit TNamedMutex(std::shared_ptr<TLockFile> File) : FFile(std::move(File)) {}
  TNamedMutex(const TNamedMutex&) = delete;
  TNamedMutex& operator=(const TNamedMutex&) = delete;
  // Gives back only what this mutex still owns; other mutexes on the same lock file keep their
  // ownerships and with them the lock.
  ~TNamedMutex() override {
    while (FOwnedHere > 0) ReleaseOwnership();
  }

  platform::TMutexWait TryWait() override {
    // Only the first ownership asks the system. While Owners is above 0 the process already holds
    // the lock, so another wait, through this mutex or one sharing the file, just counts up.
    if (FFile->Owners == 0) {
      int Result = 0;
      do {
        Result = ::flock(FFile->Fd(), LOCK_EX | LOCK_NB);
      } while (Result != 0 && errno == EINTR);
      if (Result != 0)
        return errno == EWOULDBLOCK ? platform::TMutexWait::TimedOut : platform::TMutexWait::Failed;
    }
    ++FFile->Owners;
    ++FOwnedHere;
    return platform::TMutexWait::Obtained;
  }

  void ReleaseOwnership() override {
    // A release without an ownership here does nothing, so it cannot take away one that another
    // mutex of the name holds.
    if (FOwnedHere == 0) return;
    --FOwnedHere;
    if (--FFile->Owners == 0) ::flock(FFile->Fd(), LOCK_UN);
  }

 private:
  std::shared_ptr<TLockFile> FFile;
  int FOwnedHere = 0;
};

// A mutex without a name: nobody else can see it, so every wait obtains it.
class TFlockMutexFactory::TPrivateMutex final : public platform::TSystemMutex {
 public:
  platform::TMutexWait TryWait() override {
    ++FOwned;
    return platform::TMutexWait::Obtained;
  }
  void ReleaseOwnership() override {
    if (FOwned > 0) --FOwned;
  }

 private:
  int FOwned = 0;
};

TFlockMutexFactory::TFlockMutexFactory(fs::path Folder) : FFolder(std::move(Folder)) {}

TFlockMutexFactory::~TFlockMutexFactory() = default;

std::string TFlockMutexFactory::LockFileName(const std::string& Name) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string Escaped;
  for (const char Character : Name) {
    // Unsigned before the shift: a negative char would index outside Hex. Byte 0xE9 becomes "%E9".
    const auto Byte = static_cast<unsigned char>(Character);
    if (IsPlain(Byte)) {
      Escaped += Character;
    } else {
      Escaped += '%';
      Escaped += Hex[Byte >> 4];
      Escaped += Hex[Byte & 0x0F];
    }
  }
  if (Escaped.size() > MaxEscapedLength) {
    // With '%' at index 99 the cut moves to 99, with '%' at 98 to 98. The longest result is 100 +
    // 1 + 64 characters, 176 with the prefix and suffix. A '~' in a name is escaped, so an uncut
    // name never looks like a cut one.
    std::size_t Cut = CutEscapedLength;
    // Never inside an escape.
    if (Escaped[Cut - 1] == '%') {
      Cut -= 1;
    } else if (Escaped[Cut - 2] == '%') {
      Cut -= 2;
    }
    Escaped = Escaped.substr(0, Cut) + "~" + Sha256Hex(Name);
  }
  return "mutex-" + Escaped + ".lock";
}

std::unique_ptr<platform::TSystemMutex> TFlockMutexFactory::Open(const std::string& Name) {
  if (Name.empty()) return std::make_unique<TPrivateMutex>();

  std::shared_ptr<TLockFile> File;
  if (const auto It = FLockFiles.find(Name); It != FLockFiles.end()) File = It->second.lock();
  if (!File) {
    EnsurePrivateFolder(FFolder);
    const fs::path Path = FFolder / LockFileName(Name);
    // No link is followed and no FIFO can hold the open up.
    const int Fd = ::open(Path.c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (Fd < 0) {
      // Kept at once, since building the message may change errno.
      const int Error = errno;
      throw platform::ESystemError("Cannot open the lock file \"" + Path.string() +
                                   "\": " + std::strerror(Error));
    }
    File = std::make_shared<TLockFile>(Fd);
    struct stat Status {};
    if (::fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode)) {
      throw platform::ESystemError("Cannot open the lock file \"" + Path.string() +
                                   "\": it is not a regular file");
    }
    // The map holds a weak reference: the mutexes alone keep the lock file open.
    FLockFiles[Name] = File;
  }
  // Names whose mutexes are all gone leave no entry behind.
  std::erase_if(FLockFiles, [](const auto& Entry) { return Entry.second.expired(); });
  return std::make_unique<TNamedMutex>(std::move(File));
}

fs::path DefaultLockFolder(const TUserEnvironment& Environment) {
  if (auto Runtime = Environment.AbsolutePath("XDG_RUNTIME_DIR")) return *Runtime / "disc-launcher";
  return Environment.PrivateTempFolder();
}

}  // namespace launcher::backends::linux_system
