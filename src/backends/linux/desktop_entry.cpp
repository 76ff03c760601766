#include "backends/linux/desktop_entry.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "backends/posix/file_descriptor.h"

namespace launcher::backends::linux_system {

namespace {

constexpr const char* Group = "Desktop Entry";

struct TKeyFileFree {
  void operator()(GKeyFile* File) const { g_key_file_free(File); }
};

// A string value with its escapes undone; nothing when the key is missing.
std::optional<std::string> StringValue(GKeyFile* File, const char* Key) {
  gchar* Value = g_key_file_get_string(File, Group, Key, nullptr);
  if (Value == nullptr) return std::nullopt;
  std::string Result(Value);
  g_free(Value);
  return Result;
}

bool BooleanValue(GKeyFile* File, const char* Key) {
  return g_key_file_get_boolean(File, Group, Key, nullptr) != FALSE;
}

bool IsFieldCode(char C) {
  return std::string_view("fFuUdDnNickvm").find(C) != std::string_view::npos;
}

// A piece of an Exec word: plain text, or a field code (FieldCode set, Text empty).
struct TExecPart {
  std::string Text;
  char FieldCode = 0;
};
using TExecWord = std::vector<TExecPart>;

// The words of an Exec value with their field codes in place; a word keeps a plain part, even
// an empty one, for every quote or character it has. Nothing for an unclosed quote or an
// unknown field code.
std::optional<std::vector<TExecWord>> ParseExecWords(std::string_view Exec) {
  std::vector<TExecWord> Words;
  TExecWord Word;
  bool InWord = false;
  const auto Plain = [&]() -> std::string& {
    if (Word.empty() || Word.back().FieldCode != 0) Word.emplace_back();
    return Word.back().Text;
  };
  const auto EndWord = [&] {
    if (InWord) Words.push_back(std::move(Word));
    Word.clear();
    InWord = false;
  };
  for (std::size_t I = 0; I < Exec.size(); ++I) {
    const char C = Exec[I];
    if (C == ' ' || C == '\t' || C == '\n') {
      EndWord();
    } else if (C == '"') {
      InWord = true;
      std::string& Text = Plain();
      for (++I;; ++I) {
        if (I >= Exec.size()) return std::nullopt;  // never closed
        if (Exec[I] == '"') break;
        if (Exec[I] == '\\' && I + 1 < Exec.size() &&
            std::string_view("\"`$\\").find(Exec[I + 1]) != std::string_view::npos) {
          ++I;
        }
        Text += Exec[I];
      }
    } else if (C == '%') {
      InWord = true;
      if (I + 1 >= Exec.size()) return std::nullopt;
      const char Code = Exec[++I];
      if (Code == '%') {
        Plain() += '%';
      } else if (IsFieldCode(Code)) {
        Word.push_back({"", Code});
      } else {
        return std::nullopt;
      }
    } else {
      InWord = true;
      Plain() += C;
    }
  }
  EndWord();
  return Words;
}

// The plain text of a word, nothing when it was field codes only.
std::optional<std::string> PlainText(const TExecWord& Word) {
  std::optional<std::string> Text;
  for (const TExecPart& Part : Word) {
    if (Part.FieldCode == 0) Text = Text.value_or("") + Part.Text;
  }
  return Text;
}

// Text as one single-quoted shell word that survives field-code filling: '%' doubled.
std::string ShellQuoted(std::string_view Text) {
  std::string Quoted = "'";
  for (const char C : Text) {
    if (C == '\'') {
      Quoted += "'\\''";
    } else if (C == '%') {
      Quoted += "%%";
    } else {
      Quoted += C;
    }
  }
  return Quoted + "'";
}

// TryExec's program: an absolute path to an executable regular file, or a bare name on PATH.
bool ProgramExists(const std::string& Name, const TUserEnvironment& Environment) {
  if (Name.find('/') == std::string::npos) return Environment.FindProgram(Name).has_value();
  struct stat Status {};
  return Name.front() == '/' && ::stat(Name.c_str(), &Status) == 0 && S_ISREG(Status.st_mode) &&
         ::access(Name.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::vector<std::string>> SplitExecCommand(std::string_view Exec) {
  const auto Words = ParseExecWords(Exec);
  if (!Words) return std::nullopt;
  std::vector<std::string> Result;
  for (const TExecWord& Word : *Words) {
    if (auto Text = PlainText(Word)) Result.push_back(std::move(*Text));
  }
  if (Result.empty()) return std::nullopt;
  return Result;
}

std::optional<TDesktopEntry> ParseDesktopEntry(std::string_view Text) {
  const std::unique_ptr<GKeyFile, TKeyFileFree> File(g_key_file_new());
  if (!g_key_file_load_from_data(File.get(), Text.data(), Text.size(), G_KEY_FILE_NONE, nullptr)) {
    return std::nullopt;
  }
  if (StringValue(File.get(), "Type") != "Application") return std::nullopt;
  auto Exec = StringValue(File.get(), "Exec");
  if (!Exec) return std::nullopt;
  auto Command = SplitExecCommand(*Exec);
  if (!Command) return std::nullopt;
  TDesktopEntry Entry;
  Entry.Command = std::move(*Command);
  Entry.Exec = std::move(*Exec);
  Entry.WorkingDirectory = StringValue(File.get(), "Path").value_or("");
  Entry.TryExec = StringValue(File.get(), "TryExec").value_or("");
  Entry.Hidden = BooleanValue(File.get(), "Hidden");
  Entry.Terminal = BooleanValue(File.get(), "Terminal");
  return Entry;
}

std::optional<TDesktopEntry> ReadDesktopEntry(const std::filesystem::path& HostFile) {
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
    if (Text.size() > MaxDesktopEntrySize) return std::nullopt;
  }
  return ParseDesktopEntry(Text);
}

std::optional<TDesktopLaunch> ReadStartableDesktopEntry(const std::filesystem::path& HostFile,
                                                        const TUserEnvironment& Environment) {
  auto Entry = ReadDesktopEntry(HostFile);
  if (!Entry || Entry->Hidden || Entry->Terminal) return std::nullopt;
  if (!Entry->TryExec.empty() && !ProgramExists(Entry->TryExec, Environment)) return std::nullopt;
  const auto Words = ParseExecWords(Entry->Exec);
  // The program is named plainly, never through a field code.
  if (!Words || Words->empty() || Words->front().size() != 1 ||
      Words->front().front().FieldCode != 0) {
    return std::nullopt;
  }
  const std::string& Name = Entry->Command.front();
  TDesktopLaunch Launch;
  if (Name.find('/') == std::string::npos) {
    const auto Found = Environment.FindProgram(Name);
    if (!Found) return std::nullopt;
    Launch.Program = *Found;
  } else if (Name.front() == '/') {
    // A program that is gone may be a shortcut's moved target; a folder is never a program.
    struct stat Status {};
    if (::stat(Name.c_str(), &Status) == 0 && !S_ISREG(Status.st_mode)) return std::nullopt;
    Launch.Program = Name;
  } else {
    return std::nullopt;  // relative to nothing in particular
  }
  Launch.Arguments.assign(Entry->Command.begin() + 1, Entry->Command.end());
  Launch.WorkingDirectory = std::move(Entry->WorkingDirectory);
  Launch.ShellCommand = ShellQuoted(Launch.Program.string());
  for (std::size_t I = 1; I < Words->size(); ++I) {
    Launch.ShellCommand += ' ';
    for (const TExecPart& Part : (*Words)[I]) {
      if (Part.FieldCode == 'k') {
        Launch.ShellCommand += ShellQuoted(HostFile.string());
      } else if (Part.FieldCode != 0) {
        Launch.ShellCommand += {'%', Part.FieldCode};
      } else {
        Launch.ShellCommand += ShellQuoted(Part.Text);
      }
    }
  }
  return Launch;
}

std::string JoinWindowsCommandLine(const std::vector<std::string>& Arguments) {
  std::string Line;
  for (const std::string& Argument : Arguments) {
    if (!Line.empty()) Line += ' ';
    if (!Argument.empty() && Argument.find_first_of(" \t\"") == std::string::npos) {
      Line += Argument;  // backslashes before no quote are plain
      continue;
    }
    Line += '"';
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

}  // namespace launcher::backends::linux_system
