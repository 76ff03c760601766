/*
 * Paints a number into the bottom-right corner of a bitmap. The value becomes decimal text, a
 * white box of one cell per character is laid down, and the set bits of each character's glyph are
 * plotted over it in black.
 */
#include "sprites/clock_digits.h"

#include <array>
#include <string>

namespace launcher::sprites {

namespace {

// 5 x 7 glyphs, one row a byte, bit 4 the leftmost column; placed at (1, 2) of their cell.
using TGlyph = std::array<std::uint8_t, 7>;
constexpr std::array<TGlyph, 10> Digits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
}};
constexpr TGlyph Minus = {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};

}  // namespace

void DrawClockValue(pictures::TBitmap& Image, std::int64_t Value) {
  const std::string Text = std::to_string(Value);
  const std::int64_t Width = ClockDigitWidth * static_cast<std::int64_t>(Text.size());
  // For -25 in an image 100 pixels wide, three cells take 21 pixels, so they start at 79, 86 and
  // 93.
  const std::int64_t Left = Image.Width() - Width;
  const std::int64_t Top = Image.Height() - ClockDigitHeight;
  Image.Fill(pictures::TRect{Left, Top, Left + Width, Top + ClockDigitHeight},
             pictures::WhitePixel);
  for (std::size_t Index = 0; Index < Text.size(); ++Index) {
    const char Character = Text[Index];
    // The text holds only digits and a leading minus, so whatever is not '-' gives an index from 0
    // to 9.
    const TGlyph& Glyph =
        Character == '-' ? Minus : Digits[static_cast<std::size_t>(Character - '0')];
    const std::int64_t CellLeft = Left + ClockDigitWidth * static_cast<std::int64_t>(Index);
    // A row of 0x0E is 01110 in binary and inks columns 1 to 3.
    for (std::int64_t Row = 0; Row < 7; ++Row)
      for (std::int64_t Column = 0; Column < 5; ++Column)
        if ((Glyph[static_cast<std::size_t>(Row)] >> (4 - Column)) & 1)
          Image.SetPixel(CellLeft + 1 + Column, Top + 2 + Row, pictures::BlackPixel);
  }
}

}  // namespace launcher::sprites
