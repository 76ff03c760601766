/*
 * Turns a desktop entry file into a command and a working folder, and separately joins arguments
 * into a Windows command line. ReadDesktopEntry loads a regular file of bounded size and hands its
 * text to ParseDesktopEntry, which has SplitExecCommand cut the Exec value into words. A failure
 * at any of these steps gives nothing rather than a partly filled entry.
 */
#include "platform/gtk/desktop_entry.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/posix/file_descriptor.h"

namespace launcher::platform::gtk {

namespace {

constexpr const char* Group = "Desktop Entry";

struct TKeyFileFree {
  void operator()(GKeyFile* File) const { g_key_file_free(File); }
};

// A string value with its escapes undone; nothing when the key is missing.
std::optional<std::string> StringValue(GKeyFile* File, const char* Key) {
  // GLib returns a newly allocated string, so it is copied and then freed here.
  gchar* Value = g_key_file_get_string(File, Group, Key, nullptr);
  if (Value == nullptr) return std::nullopt;
  std::string Result(Value);
  g_free(Value);
  return Result;
}

bool IsFieldCode(char C) {
  return std::string_view("fFuUdDnNickvm").find(C) != std::string_view::npos;
}

}  // namespace

// Field codes are dropped, not filled in: app "my file" %U gives the two words app and my file,
// while --open=%f gives --open=. A successful result has at least one word.
std::optional<std::vector<std::string>> SplitExecCommand(std::string_view Exec) {
  std::vector<std::string> Words;
  std::string Word;
  bool InWord = false;
  bool Quoted = false;  // the word has a quoted part, so it stays even when empty
  const auto EndWord = [&] {
    // A lone %U leaves an unquoted empty word, which is dropped; "" sets Quoted and is kept as an
    // empty argument.
    if (InWord && (Quoted || !Word.empty())) Words.push_back(Word);
    Word.clear();
    InWord = Quoted = false;
  };
  for (std::size_t I = 0; I < Exec.size(); ++I) {
    const char C = Exec[I];
    if (C == ' ' || C == '\t' || C == '\n') {
      EndWord();
    } else if (C == '"') {
      InWord = Quoted = true;
      for (++I;; ++I) {
        if (I >= Exec.size()) return std::nullopt;  // never closed
        if (Exec[I] == '"') break;
        // Inside quotes a backslash is removed only before a quote, backtick, dollar sign or
        // backslash; before any other character it stays in the word.
        if (Exec[I] == '\\' && I + 1 < Exec.size() &&
            std::string_view("\"`$\\").find(Exec[I + 1]) != std::string_view::npos) {
          ++I;
        }
        Word += Exec[I];
      }
    } else if (C == '%') {
      InWord = true;
      if (I + 1 >= Exec.size()) return std::nullopt;
      const char Code = Exec[++I];
      if (Code == '%') {
        Word += '%';
      } else if (!IsFieldCode(Code)) {
        return std::nullopt;
      }
    } else {
      InWord = true;
      Word += C;
    }
  }
  EndWord();
  if (Words.empty()) return std::nullopt;
  return Words;
}

std::optional<TDesktopEntry> ParseDesktopEntry(std::string_view Text) {
  const std::unique_ptr<GKeyFile, TKeyFileFree> File(g_key_file_new());
  if (!g_key_file_load_from_data(File.get(), Text.data(), Text.size(), G_KEY_FILE_NONE, nullptr)) {
    return std::nullopt;
  }
  // A missing Type compares unequal too, so it is refused like a wrong one.
  if (StringValue(File.get(), "Type") != "Application") return std::nullopt;
  const auto Exec = StringValue(File.get(), "Exec");
  if (!Exec) return std::nullopt;
  auto Command = SplitExecCommand(*Exec);
  if (!Command) return std::nullopt;
  return TDesktopEntry{std::move(*Command), StringValue(File.get(), "Path").value_or("")};
}

std::optional<TDesktopEntry> ReadDesktopEntry(const std::filesystem::path& HostFile) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. The checks use fstat on the
  // open descriptor, so they concern the very file that is read.
  const posix::TFileDescriptor File(
      ::open(HostFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat Status {};
  if (File.Get() < 0 || ::fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode) ||
      Status.st_size < 0 || static_cast<std::uintmax_t>(Status.st_size) > MaxDesktopEntrySize) {
    return std::nullopt;
  }
  std::string Text;
  char Buffer[16 * 1024];
  for (;;) {
    const ssize_t Count = ::read(File.Get(), Buffer, sizeof Buffer);
    if (Count < 0 && errno == EINTR) continue;
    if (Count < 0) return std::nullopt;
    if (Count == 0) break;
    Text.append(Buffer, static_cast<std::size_t>(Count));
    // The file may grow after fstat, so the limit is checked again on what was really read.
    if (Text.size() > MaxDesktopEntrySize) return std::nullopt;
  }
  return ParseDesktopEntry(Text);
}

std::string JoinWindowsCommandLine(const std::vector<std::string>& Arguments) {
  std::string Line;
  for (const std::string& Argument : Arguments) {
    if (!Line.empty()) Line += ' ';
    // An empty argument takes the quoted path and becomes "", as it would otherwise vanish from
    // the line.
    if (!Argument.empty() && Argument.find_first_of(" \t\"") == std::string::npos) {
      Line += Argument;  // backslashes before no quote are plain
      continue;
    }
    Line += '"';
    // Backslashes are held back until the next character shows how many to write: a\"b has one
    // before a quote, so three and the quote are written.
    std::size_t Backslashes = 0;
    for (const char C : Argument) {
      if (C == '\\') {
        ++Backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and one more makes the quote plain.
      Line.append(C == '"' ? 2 * Backslashes + 1 : Backslashes, '\\');
      Backslashes = 0;
      Line += C;
    }
    // Before the closing quote they are doubled too.
    Line.append(2 * Backslashes, '\\');
    Line += '"';
  }
  return Line;
}

}  // namespace launcher::platform::gtk
