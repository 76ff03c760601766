/*
 * Checks the conversions between Windows-1252 and UTF-16 units, and between units and file bytes,
 * with known examples and a round trip over all 256 byte values.
 */
#include "support/utf16_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace launcher::support {
namespace {

using namespace std::string_literals;

TEST(Utf16TextTest, ConvertsWithWindows1252) {
  EXPECT_EQ(Cp1252ToUtf16("a\x80\x81\xE9\xFF"), u"a\u20AC\u0081\u00E9\u00FF");
  EXPECT_EQ(Utf16ToCp1252(u"a\u20AC\u0081\u00E9\u00FF"), "a\x80\x81\xE9\xFF");
  // Characters Windows-1252 cannot hold, a pair as one character, and unpaired surrogates.
  EXPECT_EQ(Utf16ToCp1252(u"\u4E2D|\xD83D\xDE00|\xD800|\xDC00|\xD800\xD800"), "?|?|?|?|??");
}

TEST(Utf16TextTest, EveryByteRoundTrips) {
  std::string Bytes;
  for (int Byte = 0; Byte < 256; ++Byte) Bytes += static_cast<char>(Byte);
  const std::u16string Units = Cp1252ToUtf16(Bytes);
  // One unit per byte, since no character of Windows-1252 needs a surrogate pair; even byte 81,
  // which it leaves undefined, becomes U+0081 and comes back.
  EXPECT_EQ(Units.size(), Bytes.size());
  EXPECT_EQ(Utf16ToCp1252(Units), Bytes);
}

TEST(Utf16TextTest, UnitsInBytesOfEitherOrder) {
  const std::u16string Units = u"A\u20AC\xD800";
  // The s suffix keeps the NUL bytes in the literals.
  for (const auto& [Order, Bytes] : {std::pair{TByteOrder::LittleEndian, "A\0\xAC\x20\0\xD8"s},
                                     std::pair{TByteOrder::BigEndian, "\0A\x20\xAC\xD8\0"s}}) {
    std::string Out;
    AppendUtf16Bytes(Out, Units, Order);
    EXPECT_EQ(Out, Bytes);
    EXPECT_EQ(Utf16UnitsOf(Bytes, Order), Units);
    // A lone last byte is half a unit.
    EXPECT_EQ(Utf16UnitsOf(Bytes + "Z", Order), Units + HalfUnitCharacter);
  }
}

}  // namespace
}  // namespace launcher::support
