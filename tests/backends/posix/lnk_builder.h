#pragma once

// Builds the bytes of Windows shortcut files (.lnk), for tests that read shortcuts or lay out
// installed programs with Start-menu items.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace launcher::testing {

// What a shortcut holds. Text is Windows-1252, as the core speaks it.
struct TLnkFields {
  // The target path. A local path ("C:\Apps\app.exe") is stored with a volume entry and as the
  // local base path; a UNC path ("\\server\share\dir\app.exe") as the share name and the path
  // below it. Empty: the shortcut has no link information (as for a shortcut to a Control
  // Panel item), so it names no file.
  std::string Target = {};
  // Each string is stored only when given; an empty string is stored as a zero-length entry.
  std::optional<std::string> Description = std::nullopt;
  std::optional<std::string> RelativePath = std::nullopt;
  std::optional<std::string> WorkingDirectory = std::nullopt;
  std::optional<std::string> Arguments = std::nullopt;
  // The strings after the link information in UTF-16 (as the shell writes them) or in the
  // ANSI code page.
  bool Unicode = true;
};

namespace lnk_detail {

// Little-endian values into a byte string.
inline void PutU16(std::string& Out, std::uint32_t Value) {
  Out.push_back(static_cast<char>(Value & 0xFF));
  Out.push_back(static_cast<char>((Value >> 8) & 0xFF));
}
inline void PutU32(std::string& Out, std::uint32_t Value) {
  PutU16(Out, Value & 0xFFFF);
  PutU16(Out, Value >> 16);
}
inline void PutText(std::string& Out, std::string_view Text) {
  Out.append(Text);
  Out.push_back('\0');
}

// The UTF-16 unit of a Windows-1252 byte; the five undefined bytes keep their value.
inline std::uint32_t Utf16Of(unsigned char Byte) {
  constexpr std::array<std::uint16_t, 32> High = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
  };
  return Byte >= 0x80 && Byte <= 0x9F ? High[static_cast<std::size_t>(Byte - 0x80)] : Byte;
}

// A string-data entry: a count of characters, then the characters without a terminator.
inline void PutCountedString(std::string& Out, std::string_view Text, bool Unicode) {
  PutU16(Out, static_cast<std::uint32_t>(Text.size()));
  for (const char Character : Text) {
    if (Unicode) {
      PutU16(Out, Utf16Of(static_cast<unsigned char>(Character)));
    } else {
      Out.push_back(Character);
    }
  }
}

// The link information: where the target lives (a volume or a share) and its path.
inline std::string LinkInfo(std::string_view Target) {
  constexpr std::uint32_t HeaderSize = 0x1C;
  constexpr std::uint32_t VolumeIdAndLocalBasePath = 0x1;
  constexpr std::uint32_t CommonNetworkRelativeLinkAndPathSuffix = 0x2;
  std::string Body;  // everything after the header; offsets count from the structure's start
  const auto Offset = [&] { return static_cast<std::uint32_t>(HeaderSize + Body.size()); };

  std::uint32_t Flags = 0;
  std::uint32_t VolumeIdOffset = 0;
  std::uint32_t LocalBasePathOffset = 0;
  std::uint32_t NetworkLinkOffset = 0;
  std::string_view Suffix;
  if (Target.starts_with("\\\\")) {
    // The share is "\\server\share"; the rest is the path below it.
    Flags = CommonNetworkRelativeLinkAndPathSuffix;
    const std::size_t ServerEnd = Target.find('\\', 2);
    const std::size_t ShareEnd =
        ServerEnd == Target.npos ? Target.npos : Target.find('\\', ServerEnd + 1);
    const std::string_view Share = Target.substr(0, ShareEnd);
    Suffix = ShareEnd == Target.npos ? std::string_view{} : Target.substr(ShareEnd + 1);
    NetworkLinkOffset = Offset();
    constexpr std::uint32_t NetNameOffset = 0x14;
    PutU32(Body, NetNameOffset + static_cast<std::uint32_t>(Share.size()) + 1);
    PutU32(Body, 0);  // neither a mapped device nor a network type
    PutU32(Body, NetNameOffset);
    PutU32(Body, 0);  // device name
    PutU32(Body, 0);  // network provider
    PutText(Body, Share);
  } else {
    Flags = VolumeIdAndLocalBasePath;
    VolumeIdOffset = Offset();
    constexpr std::string_view Label = "APPS";
    constexpr std::uint32_t LabelOffset = 0x10;
    PutU32(Body, LabelOffset + static_cast<std::uint32_t>(Label.size()) + 1);
    PutU32(Body, 3);  // a fixed drive
    PutU32(Body, 0x1234ABCD);
    PutU32(Body, LabelOffset);
    PutText(Body, Label);
    LocalBasePathOffset = Offset();
    PutText(Body, Target);
  }
  const std::uint32_t SuffixOffset = Offset();
  PutText(Body, Suffix);

  std::string Result;
  PutU32(Result, HeaderSize + static_cast<std::uint32_t>(Body.size()));
  PutU32(Result, HeaderSize);
  PutU32(Result, Flags);
  PutU32(Result, VolumeIdOffset);
  PutU32(Result, LocalBasePathOffset);
  PutU32(Result, NetworkLinkOffset);
  PutU32(Result, SuffixOffset);
  return Result + Body;
}

}  // namespace lnk_detail

// The bytes of a shortcut file: the header, the link information, the strings in their fixed
// order (description, relative path, working folder, arguments) and the end of the extra data.
inline std::string LnkFile(const TLnkFields& Fields) {
  using namespace lnk_detail;
  constexpr std::uint32_t HasLinkInfo = 0x02;
  constexpr std::uint32_t HasName = 0x04;
  constexpr std::uint32_t HasRelativePath = 0x08;
  constexpr std::uint32_t HasWorkingDir = 0x10;
  constexpr std::uint32_t HasArguments = 0x20;
  constexpr std::uint32_t IsUnicode = 0x80;
  const std::optional<std::string>* const Strings[] = {&Fields.Description, &Fields.RelativePath,
                                                       &Fields.WorkingDirectory, &Fields.Arguments};
  const std::uint32_t StringFlags[] = {HasName, HasRelativePath, HasWorkingDir, HasArguments};

  std::uint32_t Flags = Fields.Unicode ? IsUnicode : 0;
  if (!Fields.Target.empty()) {
    Flags |= HasLinkInfo;
  }
  for (std::size_t I = 0; I < std::size(Strings); ++I) {
    if (Strings[I]->has_value()) {
      Flags |= StringFlags[I];
    }
  }

  std::string Out;
  PutU32(Out, 0x4C);  // header size
  // The shell link class: 00021401-0000-0000-C000-000000000046.
  PutU32(Out, 0x00021401);
  PutU16(Out, 0x0000);
  PutU16(Out, 0x0000);
  Out.append("\xC0\x00\x00\x00\x00\x00\x00\x46", 8);
  PutU32(Out, Flags);
  PutU32(Out, 0x20);     // target attributes: an archive file
  Out.append(24, '\0');  // creation, access and write times
  PutU32(Out, 0);        // target size
  PutU32(Out, 0);        // icon index
  PutU32(Out, 1);        // show normally
  PutU16(Out, 0);        // no hot key
  Out.append(10, '\0');  // reserved

  if (!Fields.Target.empty()) {
    Out += LinkInfo(Fields.Target);
  }
  for (const auto* Text : Strings) {
    if (Text->has_value()) {
      PutCountedString(Out, **Text, Fields.Unicode);
    }
  }
  PutU32(Out, 0);  // the terminal extra-data block
  return Out;
}

}  // namespace launcher::testing
