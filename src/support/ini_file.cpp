#include "support/ini_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "support/profile_text.h"
#include "support/storage_lock.h"

namespace launcher::support {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view Text) {
  const std::size_t First = Text.find_first_not_of(kBlanks);
  if (First == std::string_view::npos) return {};
  const std::size_t Last = Text.find_last_not_of(kBlanks);
  return Text.substr(First, Last - First + 1);
}

// ASCII only: the names are bytes in the file's own code page, which we never interpret.
char LowerAscii(char Ch) {
  return (Ch >= 'A' && Ch <= 'Z') ? static_cast<char>(Ch - 'A' + 'a') : Ch;
}

bool EqualsNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  }
  return true;
}

// One physical line: its text and its own terminator ("\r\n", "\n" or none for the last line).
struct TLine {
  std::size_t FStart = 0;
  std::string_view FText;
  std::string_view FEnding;
};

std::vector<TLine> SplitLines(std::string_view Content) {
  std::vector<TLine> Lines;
  std::size_t Pos = 0;
  while (Pos < Content.size()) {
    const std::size_t Break = Content.find('\n', Pos);
    if (Break == std::string_view::npos) {
      // A CR at the very end ends the last line as CRLF would: it is no part of its value.
      std::string_view Text = Content.substr(Pos);
      std::string_view Ending;
      if (Text.ends_with('\r')) {
        Ending = Text.substr(Text.size() - 1);
        Text.remove_suffix(1);
      }
      Lines.push_back({Pos, Text, Ending});
      break;
    }
    std::size_t TextEnd = Break;
    if (TextEnd > Pos && Content[TextEnd - 1] == '\r') --TextEnd;
    Lines.push_back(
        {Pos, Content.substr(Pos, TextEnd - Pos), Content.substr(TextEnd, Break + 1 - TextEnd)});
    Pos = Break + 1;
  }
  return Lines;
}

// Lines added to a file follow the file's first line ending; a file without one gets CRLF.
std::string_view DetectNewline(std::string_view Content) {
  const std::size_t Break = Content.find('\n');
  if (Break != std::string_view::npos && (Break == 0 || Content[Break - 1] != '\r')) return "\n";
  return "\r\n";
}

enum class TLineKind { Blank, Other, Section, Key };

struct TParsedLine {
  TLineKind FKind = TLineKind::Other;
  std::string_view FName;
  std::string_view FValue;
  // Offsets in the line's text just after the '=', and where the value starts (after the
  // blanks behind the '=').
  std::size_t FAfterEquals = 0;
  std::size_t FValueStart = 0;
};

TParsedLine ParseLine(std::string_view Text) {
  TParsedLine Parsed;
  const std::string_view Trimmed = TrimBlanks(Text);
  if (Trimmed.empty()) {
    Parsed.FKind = TLineKind::Blank;
    return Parsed;
  }
  if (Trimmed.front() == ';') return Parsed;
  if (Trimmed.front() == '[') {
    // Anything after the closing bracket is ignored; a line without one is no section.
    const std::size_t Close = Trimmed.find(']');
    if (Close == std::string_view::npos) return Parsed;
    Parsed.FKind = TLineKind::Section;
    Parsed.FName = TrimBlanks(Trimmed.substr(1, Close - 1));
    return Parsed;
  }
  const std::size_t Equals = Text.find('=');
  if (Equals == std::string_view::npos) return Parsed;
  const std::string_view Name = TrimBlanks(Text.substr(0, Equals));
  if (Name.empty()) return Parsed;
  Parsed.FKind = TLineKind::Key;
  Parsed.FName = Name;
  Parsed.FAfterEquals = Equals + 1;
  const std::size_t ValueStart = Text.find_first_not_of(kBlanks, Equals + 1);
  Parsed.FValueStart = ValueStart == std::string_view::npos ? Text.size() : ValueStart;
  Parsed.FValue = TrimBlanks(Text.substr(Parsed.FValueStart));
  return Parsed;
}

// Where a section and a key sit in the file. Only the first block of the section counts, and
// within it the first line of the key.
struct TLookup {
  bool FHasSection = false;
  bool FHasKey = false;
  std::size_t FKeyLine = 0;
  std::size_t FLastFilledLine = 0;  // the section's last non-blank line, header included
  std::string_view FValue;
};

TLookup Find(const std::vector<TLine>& Lines, std::string_view Section, std::string_view Key) {
  TLookup Lookup;
  std::size_t Index = 0;
  for (; Index < Lines.size(); ++Index) {
    const TParsedLine Parsed = ParseLine(Lines[Index].FText);
    if (Parsed.FKind == TLineKind::Section && EqualsNoCase(Parsed.FName, Section)) break;
  }
  if (Index == Lines.size()) return Lookup;
  Lookup.FHasSection = true;
  Lookup.FLastFilledLine = Index;
  for (++Index; Index < Lines.size(); ++Index) {
    const TParsedLine Parsed = ParseLine(Lines[Index].FText);
    if (Parsed.FKind == TLineKind::Section) break;
    if (Parsed.FKind != TLineKind::Blank) Lookup.FLastFilledLine = Index;
    if (!Lookup.FHasKey && Parsed.FKind == TLineKind::Key && EqualsNoCase(Parsed.FName, Key)) {
      Lookup.FHasKey = true;
      Lookup.FKeyLine = Index;
      Lookup.FValue = Parsed.FValue;
    }
  }
  return Lookup;
}

std::string_view StripQuotes(std::string_view Value) {
  if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"') {
    return Value.substr(1, Value.size() - 2);
  }
  return Value;
}

// The whole new file content after setting Key in Section to Value.
std::string ApplyWrite(std::string_view Content, std::string_view Section, std::string_view Key,
                       std::string_view Value) {
  const std::vector<TLine> Lines = SplitLines(Content);
  const std::string_view Newline = DetectNewline(Content);
  const TLookup Lookup = Find(Lines, Section, Key);

  std::string Out;
  Out.reserve(Content.size() + Section.size() + Key.size() + Value.size() + 8);
  if (Lookup.FHasKey) {
    // Keep everything up to the old value (indent, the key's spelling, blanks around '='), and
    // the line's own ending. A value that brings blanks of its own replaces the old ones, or
    // each rewrite of it would add to them.
    const TLine& Line = Lines[Lookup.FKeyLine];
    const TParsedLine Parsed = ParseLine(Line.FText);
    const bool ValueHasBlanks =
        !Value.empty() && kBlanks.find(Value.front()) != std::string_view::npos;
    const std::size_t ValueStart =
        Line.FStart + (ValueHasBlanks ? Parsed.FAfterEquals : Parsed.FValueStart);
    Out.append(Content.substr(0, ValueStart));
    Out.append(Value);
    Out.append(Content.substr(Line.FStart + Line.FText.size()));
    return Out;
  }
  if (Lookup.FHasSection) {
    // After the section's last filled line, so blank separators stay before the next section.
    const TLine& Line = Lines[Lookup.FLastFilledLine];
    const std::size_t InsertAt = Line.FStart + Line.FText.size() + Line.FEnding.size();
    Out.append(Content.substr(0, InsertAt));
    // A last line without its whole ending gets one before the new line.
    if (Line.FEnding.empty()) Out.append(Newline);
    if (Line.FEnding == "\r") Out.append("\n");
    Out.append(Key).append("=").append(Value).append(Newline);
    Out.append(Content.substr(InsertAt));
    return Out;
  }
  Out.append(Content);
  if (Content.ends_with('\r')) {
    Out.append("\n");
  } else if (!Content.empty() && Content.back() != '\n') {
    Out.append(Newline);
  }
  Out.append("[").append(Section).append("]").append(Newline);
  Out.append(Key).append("=").append(Value).append(Newline);
  return Out;
}

class TFd {
 public:
  TFd() = default;
  explicit TFd(int Value) : FValue(Value) {}
  TFd(TFd&& Other) noexcept : FValue(std::exchange(Other.FValue, -1)) {}
  TFd& operator=(TFd&& Other) noexcept {
    if (this != &Other) {
      Reset();
      FValue = std::exchange(Other.FValue, -1);
    }
    return *this;
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { Reset(); }

  int Get() const { return FValue; }
  bool IsOpen() const { return FValue >= 0; }

  // Closes now and reports whether the close succeeded (it may report a late write error).
  bool Close() { return ::close(std::exchange(FValue, -1)) == 0; }

 private:
  void Reset() {
    if (FValue >= 0) ::close(std::exchange(FValue, -1));
  }

  int FValue = -1;
};

std::string LockPathOf(const std::filesystem::path& Path) { return Path.native() + ".lock"; }

enum class TReadStatus { Ok, Missing, Failed };

struct TFileContent {
  TReadStatus FStatus = TReadStatus::Failed;
  std::string FBytes;
  struct stat FInfo {};
};

TFileContent ReadWholeFile(const std::filesystem::path& Path) {
  TFileContent Result;
  // Without blocking, so that a FIFO in the store's place cannot hang the launcher; it is then
  // refused as not being a regular file.
  TFd File(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!File.IsOpen()) {
    if (errno == ENOENT) Result.FStatus = TReadStatus::Missing;
    return Result;
  }
  if (::fstat(File.Get(), &Result.FInfo) != 0 || !S_ISREG(Result.FInfo.st_mode)) return Result;
  if (Result.FInfo.st_size > MaxProfileFileBytes) return Result;
  char Buffer[65536];
  for (;;) {
    const ssize_t Count = ::read(File.Get(), Buffer, sizeof Buffer);
    if (Count < 0) {
      if (errno == EINTR) continue;
      return Result;
    }
    if (Count == 0) break;
    Result.FBytes.append(Buffer, static_cast<std::size_t>(Count));
    // A file that grew while it was read is held to the limit too.
    if (static_cast<std::int64_t>(Result.FBytes.size()) > MaxProfileFileBytes) return Result;
  }
  Result.FStatus = TReadStatus::Ok;
  return Result;
}

bool WriteAll(int Fd, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Count = ::write(Fd, Bytes.data(), Bytes.size());
    if (Count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(Count));
  }
  return true;
}

bool FsyncRetrying(int Fd) {
  while (::fsync(Fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& Target) {
  return Target.has_parent_path() ? Target.parent_path() : std::filesystem::path(".");
}

std::string TemporaryPrefix(const std::filesystem::path& Target) {
  return Target.filename().native() + ".tmp.";
}

// Removes the temporary files that writers killed halfway left beside Target. A temporary file's
// name holds its writer's process id; only those of processes that are gone are removed.
void RemoveLeftoverTemporaries(const std::filesystem::path& Target) {
  const std::filesystem::path Folder = FolderOf(Target);
  const std::string Prefix = TemporaryPrefix(Target);
  std::error_code Error;
  for (std::filesystem::directory_iterator Entry(Folder, Error), End; !Error && Entry != End;
       Entry.increment(Error)) {
    const std::string Name = Entry->path().filename().native();
    if (!Name.starts_with(Prefix)) continue;
    const std::string_view Rest = std::string_view(Name).substr(Prefix.size());
    pid_t Writer = 0;
    const auto [DigitsEnd, Status] =
        std::from_chars(Rest.data(), Rest.data() + Rest.size(), Writer);
    if (Status != std::errc() || DigitsEnd == Rest.data() ||
        DigitsEnd == Rest.data() + Rest.size() || *DigitsEnd != '.' || Writer <= 0) {
      continue;
    }
    if (::kill(Writer, 0) != 0 && errno == ESRCH) ::unlink(Entry->path().c_str());
  }
}

// A fresh file next to Target. Created with 0666 so a brand-new store gets the usual
// umask-derived permissions; an existing store's mode is copied over afterwards.
TFd CreateTemporary(const std::filesystem::path& Target, std::string& TempPath) {
  static std::atomic<unsigned> Counter{0};
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    TempPath = (Target.parent_path() / TemporaryPrefix(Target)).native() +
               std::to_string(::getpid()) + "." + std::to_string(Counter.fetch_add(1));
    TFd Temp(::open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (Temp.IsOpen()) return Temp;
    if (errno != EEXIST) break;  // a leftover of a crashed writer: try the next name
  }
  TempPath.clear();
  return {};
}

void SyncFolder(const std::filesystem::path& Target) {
  TFd Dir(::open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot sync a folder; the rename has happened either way.
  if (Dir.IsOpen()) FsyncRetrying(Dir.Get());
}

// Replaces Target atomically with Bytes. Old is the replaced file's status, if there was one.
bool ReplaceFile(const std::filesystem::path& Target, std::string_view Bytes,
                 const struct stat* Old) {
  std::string TempPath;
  TFd Temp = CreateTemporary(Target, TempPath);
  if (!Temp.IsOpen()) return false;
  if (Old != nullptr) {
    // Owner first: changing it may clear set-id bits that the mode then restores. Either may be
    // refused for an unprivileged user; the content matters more than the metadata.
    [[maybe_unused]] const int OwnerResult = ::fchown(Temp.Get(), Old->st_uid, Old->st_gid);
    [[maybe_unused]] const int ModeResult = ::fchmod(Temp.Get(), Old->st_mode & 07777);
  }
  bool Ok = WriteAll(Temp.Get(), Bytes) && FsyncRetrying(Temp.Get());
  Ok = Temp.Close() && Ok;
  Ok = Ok && ::rename(TempPath.c_str(), Target.c_str()) == 0;
  if (!Ok) {
    ::unlink(TempPath.c_str());
    return false;
  }
  SyncFolder(Target);
  return true;
}

// The file to replace: a store reached through a symbolic link is replaced where it lives,
// so the link keeps pointing at the one shared file.
std::optional<std::filesystem::path> ReplacementTarget(const std::filesystem::path& Path) {
  std::error_code Error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(Path, Error))) return Path;
  std::filesystem::path Resolved = std::filesystem::canonical(Path, Error);
  if (Error) return std::nullopt;
  return Resolved;
}

}  // namespace

TIniFileStore::TIniFileStore(std::filesystem::path Path, std::chrono::milliseconds LockTimeout)
    : FPath(std::move(Path)), FLockTimeout(LockTimeout) {}

std::optional<std::string> TIniFileStore::ReadString(const std::string& Section,
                                                     const std::string& Key) {
  try {
    // No lock: writers replace the file by rename, so a reader sees either the old or the new
    // content, and a peer that holds the writers' lock cannot stall a read.
    const TFileContent Content = ReadWholeFile(FPath);
    if (Content.FStatus != TReadStatus::Ok) return std::nullopt;
    const TLookup Lookup = Find(SplitLines(Content.FBytes), TrimBlanks(Section), TrimBlanks(Key));
    if (!Lookup.FHasKey) return std::nullopt;
    return std::string(StripQuotes(Lookup.FValue));
  } catch (...) {
    return std::nullopt;
  }
}

bool TIniFileStore::WriteString(const std::string& Section, const std::string& Key,
                                const std::string& Value) {
  try {
    if (!CanStoreInProfile(Section, Key, Value)) return false;
    const TStorageLock Lock = TStorageLock::Take(LockPathOf(FPath), FLockTimeout, FPendingWaits);
    if (!Lock.IsHeld()) return false;
    // Read under the lock so another launcher's write that just landed is kept.
    const TFileContent Current = ReadWholeFile(FPath);
    if (Current.FStatus == TReadStatus::Failed) return false;  // never replace what we can't read
    const bool Exists = Current.FStatus == TReadStatus::Ok;
    const std::string Updated =
        ApplyWrite(Current.FBytes, TrimBlanks(Section), TrimBlanks(Key), Value);
    if (Exists && Updated == Current.FBytes) return true;
    if (static_cast<std::int64_t>(Updated.size()) > MaxProfileFileBytes) return false;
    const std::optional<std::filesystem::path> Target = ReplacementTarget(FPath);
    if (!Target) return false;
    // A killed writer's leftovers are there from before this launcher began: one look suffices.
    if (!FLeftoversRemoved) {
      RemoveLeftoverTemporaries(*Target);
      FLeftoversRemoved = true;
    }
    return ReplaceFile(*Target, Updated, Exists ? &Current.FInfo : nullptr);
  } catch (...) {
    return false;
  }
}

}  // namespace launcher::support
