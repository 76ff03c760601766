/*
 * Holds the rules for names and volume labels on a disc that Windows reads through Joliet. Names
 * are decoded from UTF-8 to code points first, and their length, characters and case are judged on
 * those. DiscNameFault should run before Utf16Length and WindowsNameKey, which treat malformed
 * text as empty instead of reporting it. The fault functions return the end of a sentence, to
 * which the caller puts the name.
 */
#include "tools/kdm/image_names.h"

#include <cstdint>

namespace launcher::tools {

namespace {

// The code points of well-formed UTF-8 text; nothing for any malformed sequence (overlong,
// surrogate, past U+10FFFF, cut short).
std::optional<std::u32string> DecodeUtf8(std::string_view Text) {
  std::u32string Points;
  for (std::size_t At = 0; At < Text.size();) {
    const auto Lead = static_cast<unsigned char>(Text[At]);
    std::size_t Length = 0;
    char32_t Point = 0;
    // The smallest code point that needs this many bytes; anything below it is an overlong form.
    // The bytes C0 80 decode to 0, which is under 0x80, and are refused.
    char32_t Least = 0;
    if (Lead < 0x80) {
      Length = 1;
      Point = Lead;
    } else if ((Lead & 0xE0) == 0xC0) {
      Length = 2;
      Point = Lead & 0x1F;
      Least = 0x80;
    } else if ((Lead & 0xF0) == 0xE0) {
      Length = 3;
      Point = Lead & 0x0F;
      Least = 0x800;
    } else if ((Lead & 0xF8) == 0xF0) {
      Length = 4;
      Point = Lead & 0x07;
      Least = 0x10000;
    } else {
      return std::nullopt;
    }
    if (At + Length > Text.size()) return std::nullopt;
    for (std::size_t Next = 1; Next < Length; ++Next) {
      const auto Byte = static_cast<unsigned char>(Text[At + Next]);
      if ((Byte & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits. For C3 A9 the lead leaves 3, then 3 shifted by six is
      // 0xC0, and with 0x29 that makes 0xE9, é.
      Point = (Point << 6) | (Byte & 0x3F);
    }
    if (Point < Least || Point > 0x10FFFF || (Point >= 0xD800 && Point <= 0xDFFF)) {
      return std::nullopt;
    }
    Points.push_back(Point);
    At += Length;
  }
  return Points;
}

// A fixed table for the scripts below rather than the C library's case rules, so the result does
// not depend on the locale. Code points outside the listed ranges come back unchanged.
char32_t UpperCase(char32_t Point) {
  if (Point >= U'a' && Point <= U'z') return Point - 0x20;
  // Latin-1: à to þ but the division sign; ÿ is Ÿ.
  if (Point >= 0xE0 && Point <= 0xFE && Point != 0xF7) return Point - 0x20;
  if (Point == 0xFF) return 0x178;
  // Latin Extended-A: pairs, the capital first, in two runs that change step at Ĺ.
  if ((Point >= 0x100 && Point <= 0x137) || (Point >= 0x14A && Point <= 0x177)) {
    // Capitals are even in these runs, so clearing the lowest bit maps both of a pair to the
    // capital: 0x101 and 0x100 both give 0x100.
    return Point & ~char32_t{1};
  }
  if ((Point >= 0x139 && Point <= 0x148) || (Point >= 0x179 && Point <= 0x17E)) {
    // Here capitals are odd, so an even code point steps back by one: 0x13A gives 0x139.
    return (Point % 2 == 0) ? Point - 1 : Point;
  }
  // Greek and Cyrillic.
  if (Point >= 0x3B1 && Point <= 0x3C9 && Point != 0x3C2) return Point - 0x20;
  if (Point >= 0x430 && Point <= 0x44F) return Point - 0x20;
  // These Cyrillic letters lie 0x50 above their capitals, not 0x20: ё, 0x451, gives Ё, 0x401.
  if (Point >= 0x450 && Point <= 0x45F) return Point - 0x50;
  return Point;
}

std::size_t Utf16UnitsOf(const std::u32string& Points) {
  std::size_t Units = 0;
  // A code point past 0xFFFF takes a surrogate pair in UTF-16, hence two units.
  for (const char32_t Point : Points) Units += Point > 0xFFFF ? 2 : 1;
  return Units;
}

}  // namespace

std::optional<std::string> DiscNameFault(std::string_view Name) {
  const auto Points = DecodeUtf8(Name);
  if (!Points) return "is not UTF-8 text";
  if (Utf16UnitsOf(*Points) > JolietNameLimit) {
    return "is longer than the " + std::to_string(JolietNameLimit) +
           " characters of a Joliet name, which Windows reads: the name would be cut";
  }
  for (const char32_t Point : *Points) {
    if (Point < 0x20 || Point == 0x7F) return "holds a control character";
    if (std::u32string_view(U"<>:\"\\|?*;").find(Point) != std::u32string_view::npos) {
      // The cast loses nothing, as the characters in the list are all ASCII.
      return "holds \"" + std::string(1, static_cast<char>(Point)) +
             "\", which Windows does not allow in a file name on a disc";
    }
    if (Point > 0xFFFF) {
      return "holds a character outside the Basic Multilingual Plane, which Joliet cannot hold";
    }
  }
  if (!Name.empty() && (Name.back() == '.' || Name.back() == ' ')) {
    return "ends in a dot or a space, which Windows drops";
  }
  return std::nullopt;
}

std::size_t Utf16Length(std::string_view Text) {
  return Utf16UnitsOf(DecodeUtf8(Text).value_or(std::u32string()));
}

std::u32string WindowsNameKey(std::string_view Name) {
  std::u32string Key = DecodeUtf8(Name).value_or(std::u32string());
  for (char32_t& Point : Key) Point = UpperCase(Point);
  return Key;
}

// Each run of other characters becomes one underscore, written only when a kept character follows,
// so none arises at the start or end: "My Game (2)" gives MY_GAME_2. The bytes of a non-ASCII
// letter form such a run, so "Café Noir" gives CAF_NOIR.
std::string VolumeLabelFromName(std::string_view Name) {
  std::string Label;
  bool Gap = false;
  for (const char Character : Name) {
    const bool Kept = (Character >= 'A' && Character <= 'Z') ||
                      (Character >= 'a' && Character <= 'z') ||
                      (Character >= '0' && Character <= '9') || Character == '_';
    if (!Kept) {
      Gap = true;
      continue;
    }
    if (Gap && !Label.empty()) Label += '_';
    Gap = false;
    Label +=
        (Character >= 'a' && Character <= 'z') ? static_cast<char>(Character - 0x20) : Character;
  }
  // Cutting comes before trimming, because the cut can leave an underscore at the end.
  if (Label.size() > VolumeLabelLimit) Label.resize(VolumeLabelLimit);
  while (!Label.empty() && Label.back() == '_') Label.pop_back();
  // A name with nothing usable, such as "---" or "___", still needs a label.
  return Label.empty() ? "DISC" : Label;
}

// Lower case is refused here, not raised, unlike in VolumeLabelFromName. Counting bytes is enough
// for the length, since a label with non-ASCII characters fails either way.
std::optional<std::string> VolumeLabelFault(std::string_view Label) {
  if (Label.empty()) return "is empty";
  if (Label.size() > VolumeLabelLimit) {
    return "is longer than the " + std::to_string(VolumeLabelLimit) +
           " characters of an ISO 9660 volume label";
  }
  for (const char Character : Label) {
    const bool Allowed = (Character >= 'A' && Character <= 'Z') ||
                         (Character >= '0' && Character <= '9') || Character == '_';
    if (!Allowed) return "may hold only A-Z, 0-9 and '_' (an ISO 9660 volume label)";
  }
  return std::nullopt;
}

}  // namespace launcher::tools
