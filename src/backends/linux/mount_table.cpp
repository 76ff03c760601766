#include "backends/linux/mount_table.h"

#include <charconv>
#include <optional>
#include <utility>

#include "backends/linux/host_text_file.h"

namespace launcher::backends::linux_system {

namespace {

bool IsOctal(char C) { return C >= '0' && C <= '7'; }

// A field with the kernel's escapes undone: a backslash and three octal digits stand for one
// byte (space, tab, newline and the backslash itself are written so). Anything else is kept.
std::string Unescape(std::string_view Field) {
  std::string Result;
  Result.reserve(Field.size());
  for (std::size_t I = 0; I < Field.size(); ++I) {
    if (Field[I] == '\\' && I + 3 < Field.size() && IsOctal(Field[I + 1]) &&
        IsOctal(Field[I + 2]) && IsOctal(Field[I + 3])) {
      const int Value = (Field[I + 1] - '0') * 64 + (Field[I + 2] - '0') * 8 + (Field[I + 3] - '0');
      if (Value <= 0xFF) {
        Result += static_cast<char>(Value);
        I += 3;
        continue;
      }
    }
    Result += Field[I];
  }
  return Result;
}

// The fields of a line, split at runs of spaces (the kernel escapes spaces inside fields).
std::vector<std::string_view> Fields(std::string_view Line) {
  std::vector<std::string_view> Result;
  std::size_t I = 0;
  while (I < Line.size()) {
    while (I < Line.size() && Line[I] == ' ') ++I;
    const std::size_t Start = I;
    while (I < Line.size() && Line[I] != ' ') ++I;
    if (I > Start) Result.push_back(Line.substr(Start, I - Start));
  }
  return Result;
}

template <typename T>
std::optional<T> Number(std::string_view Text) {
  T Value{};
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size()) return std::nullopt;
  return Value;
}

// ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL-FIELDS...] - TYPE SOURCE SUPER-OPTIONS
std::optional<TMount> ParseLine(std::string_view Line) {
  const auto Parts = Fields(Line);
  // The optional fields ("shared:1" ...) run up to the lone "-"; the type and the source follow
  // it, and the super options, which some kernels leave out.
  std::size_t Separator = 6;
  while (Separator < Parts.size() && Parts[Separator] != "-") ++Separator;
  if (Separator + 2 >= Parts.size()) return std::nullopt;

  TMount Mount;
  const auto Id = Number<int>(Parts[0]);
  const auto Parent = Number<int>(Parts[1]);
  const std::size_t Colon = Parts[2].find(':');
  if (!Id || !Parent || Colon == std::string_view::npos) return std::nullopt;
  const auto Major = Number<std::uint32_t>(Parts[2].substr(0, Colon));
  const auto Minor = Number<std::uint32_t>(Parts[2].substr(Colon + 1));
  if (!Major || !Minor) return std::nullopt;
  Mount.MountId = *Id;
  Mount.ParentId = *Parent;
  Mount.Major = *Major;
  Mount.Minor = *Minor;
  Mount.Root = Unescape(Parts[3]);
  Mount.MountPoint = Unescape(Parts[4]);
  Mount.Options = Unescape(Parts[5]);
  Mount.FileSystemType = Unescape(Parts[Separator + 1]);
  Mount.Source = Unescape(Parts[Separator + 2]);
  if (Separator + 3 < Parts.size()) Mount.SuperOptions = Unescape(Parts[Separator + 3]);
  if (Mount.Root.empty() || Mount.Root.front() != '/' || !Mount.MountPoint.is_absolute()) {
    return std::nullopt;
  }
  return Mount;
}

}  // namespace

std::vector<TMount> ParseMountInfo(std::string_view Text) {
  std::vector<TMount> Result;
  while (!Text.empty()) {
    const std::size_t End = Text.find('\n');
    const std::string_view Line = Text.substr(0, End);
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
    if (auto Mount = ParseLine(Line)) Result.push_back(std::move(*Mount));
  }
  return Result;
}

std::vector<TMount> ReadMountTable(const std::filesystem::path& File) {
  const auto Text = ReadHostText(File);
  if (!Text) return {};
  return ParseMountInfo(*Text);
}

}  // namespace launcher::backends::linux_system
