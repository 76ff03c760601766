/*
 * Turns the text of a Windows path into a drive letter and a list of names, by string work alone,
 * without asking the file system. ResolveWindowsPath first picks the drive and the starting names,
 * from Current or the root, then applies the segments of the text to them one by one. ToString
 * joins the result back with backslashes.
 */
#include "backends/posix/windows_path.h"

#include <cstddef>

namespace launcher::backends::posix {

namespace {

bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

}  // namespace

std::string TWindowsPath::ToString() const {
  std::string Result{Drive, ':', '\\'};
  for (std::size_t Index = 0; Index < Components.size(); ++Index) {
    if (Index > 0) {
      Result += '\\';
    }
    Result += Components[Index];
  }
  return Result;
}

bool IsSeparator(char C) { return C == '\\' || C == '/'; }

std::optional<TWindowsPath> ResolveWindowsPath(std::string_view Text, const TWindowsPath& Current) {
  if (Text.empty() || Text.find('\0') != Text.npos) {
    return std::nullopt;
  }
  if (Text.size() >= 2 && IsSeparator(Text[0]) && IsSeparator(Text[1])) {
    return std::nullopt;  // UNC share or device namespace
  }

  TWindowsPath Result;
  std::string_view Rest = Text;
  if (Text.size() >= 2 && Text[1] == ':') {
    if (!IsAsciiLetter(Text[0])) {
      return std::nullopt;
    }
    Result.Drive = UpperAscii(Text[0]);
    Rest = Text.substr(2);
    const bool Rooted = !Rest.empty() && IsSeparator(Rest[0]);
    if (!Rooted && Result.Drive == UpperAscii(Current.Drive)) {
      Result.Components = Current.Components;
    }
  } else {
    Result.Drive = UpperAscii(Current.Drive);
    if (!IsSeparator(Rest[0])) {
      Result.Components = Current.Components;
    }
  }

  std::size_t Start = 0;
  // Start may equal Rest.size(), as for "D:", whose Rest is empty: that pass sees an empty
  // segment, adds nothing, and End + 1 then ends the loop.
  while (Start <= Rest.size()) {
    std::size_t End = Start;
    while (End < Rest.size() && !IsSeparator(Rest[End])) {
      ++End;
    }
    const std::string_view Segment = Rest.substr(Start, End - Start);
    // The drive's colon is already cut off, so any colon left, as in "a\b:c", refuses the path.
    if (Segment.find(':') != Segment.npos) {
      return std::nullopt;
    }
    if (Segment == "..") {
      if (!Result.Components.empty()) {
        Result.Components.pop_back();
      }
    } else if (!Segment.empty() && Segment != ".") {
      Result.Components.emplace_back(Segment);
    }
    Start = End + 1;
  }
  return Result;
}

}  // namespace launcher::backends::posix
