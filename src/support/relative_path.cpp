/*
 * Joins Windows-form paths purely as text, consuming Relative one segment at a time and never
 * touching the file system.
 */
#include "support/relative_path.h"

namespace launcher::support {

std::string ResolveRelativePath(std::string_view Base, std::string_view Relative) {
  std::string Result(Base);
  if (!Result.empty() && Result.back() == '\\') {
    Result.pop_back();
  }
  for (std::size_t Separator = Relative.find('\\'); Separator != std::string_view::npos;
       Separator = Relative.find('\\')) {
    const std::string_view Segment = Relative.substr(0, Separator);
    Relative.remove_prefix(Separator + 1);
    if (Segment == ".") {
      continue;
    }
    if (Segment == "..") {
      // With Base "C:\Apps" and Relative "..\Data\x.txt", this cuts the result to "C:", and the
      // later steps give "C:\Data\x.txt".
      const std::size_t LastSeparator = Result.rfind('\\');
      if (LastSeparator != std::string::npos) {
        Result.erase(LastSeparator);
      }
      continue;
    }
    Result += '\\';
    Result += Segment;
  }
  Result += '\\';
  Result += Relative;
  return Result;
}

}  // namespace launcher::support
