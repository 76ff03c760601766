#include "backends/posix/lnk_structure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace launcher::backends::posix {

namespace {

using TBytes = std::span<const std::uint8_t>;

// The little-endian value of Width bytes at Offset in Block; nothing when they do not fit.
std::optional<std::uint32_t> ValueAt(TBytes Block, std::size_t Offset, std::size_t Width) {
  if (Offset > Block.size() || Width > Block.size() - Offset) {
    return std::nullopt;
  }
  std::uint32_t Value = 0;
  for (std::size_t I = Width; I > 0; --I) {
    Value = (Value << 8) | Block[Offset + I - 1];
  }
  return Value;
}
std::optional<std::uint32_t> U16At(TBytes Block, std::size_t Offset) {
  return ValueAt(Block, Offset, 2);
}
std::optional<std::uint32_t> U32At(TBytes Block, std::size_t Offset) {
  return ValueAt(Block, Offset, 4);
}

// The structure at Offset in Block whose size is its first u32, at least MinSize; nothing
// when it leaves Block.
std::optional<TBytes> SizedBlockAt(TBytes Block, std::size_t Offset, std::uint32_t MinSize) {
  const std::optional<std::uint32_t> Size = U32At(Block, Offset);
  if (!Size || *Size < MinSize || *Size > Block.size() - Offset) {
    return std::nullopt;
  }
  return Block.subspan(Offset, *Size);
}

enum class TText { Ansi, Unicode };
// A string the flags call for must be there; any other may be left out with a zero offset.
enum class TNeed { Required, Optional };

// Whether a string starts at Offset, past the block's header of HeaderSize bytes, and ends
// inside the block: a NUL byte, or a NUL UTF-16 unit.
bool HasString(TBytes Block, std::size_t HeaderSize, std::uint32_t Offset, TText Text,
               TNeed Need = TNeed::Required) {
  if (Offset == 0 && Need == TNeed::Optional) {
    return true;
  }
  if (Offset < HeaderSize || Offset >= Block.size()) {
    return false;
  }
  const std::size_t Step = Text == TText::Unicode ? 2 : 1;
  for (std::size_t At = Offset; Step <= Block.size() - At; At += Step) {
    if (Block[At] == 0 && (Step == 1 || Block[At + 1] == 0)) {
      return true;
    }
  }
  return false;
}

// The volume a local target lives on: its size, drive type, serial number and label. A label
// offset of 0x14 says the label is in UTF-16, at the offset that follows.
bool HasSoundVolumeId(TBytes Volume) {
  constexpr std::uint32_t HeaderSize = 0x10;
  constexpr std::uint32_t UnicodeHeaderSize = 0x14;
  const std::uint32_t LabelOffset = *U32At(Volume, 0x0C);
  if (LabelOffset != UnicodeHeaderSize) {
    return HasString(Volume, HeaderSize, LabelOffset, TText::Ansi);
  }
  const std::optional<std::uint32_t> UnicodeLabelOffset = U32At(Volume, 0x10);
  return UnicodeLabelOffset &&
         HasString(Volume, UnicodeHeaderSize, *UnicodeLabelOffset, TText::Unicode);
}

// The share a network target lives on: its name, and the mapped drive when the first flag
// says there is one. A name offset past 0x14 says UTF-16 offsets of both follow.
bool HasSoundNetworkLink(TBytes Link) {
  constexpr std::uint32_t HeaderSize = 0x14;
  constexpr std::uint32_t UnicodeHeaderSize = 0x1C;
  constexpr std::uint32_t ValidDevice = 0x1;
  const std::uint32_t Flags = *U32At(Link, 0x04);
  const std::uint32_t NetNameOffset = *U32At(Link, 0x08);
  const std::uint32_t DeviceNameOffset = *U32At(Link, 0x0C);
  const std::size_t Header = NetNameOffset > HeaderSize ? UnicodeHeaderSize : HeaderSize;
  const TNeed Device = (Flags & ValidDevice) != 0 ? TNeed::Required : TNeed::Optional;
  if (Header > Link.size() || !HasString(Link, Header, NetNameOffset, TText::Ansi) ||
      !HasString(Link, Header, DeviceNameOffset, TText::Ansi, Device)) {
    return false;
  }
  if (Header == HeaderSize) {
    return true;
  }
  return HasString(Link, Header, *U32At(Link, 0x14), TText::Unicode, TNeed::Optional) &&
         HasString(Link, Header, *U32At(Link, 0x18), TText::Unicode, TNeed::Optional);
}

// Where the target lives and its path. The flags say which parts are present; an offset of
// a part the flags leave out must be zero or sound all the same, so nothing that could be
// read points astray. The two UTF-16 offsets exist only in a header of 0x24 bytes or more.
bool HasSoundLinkInfoBlock(TBytes Info) {
  constexpr std::uint32_t ShortHeaderSize = 0x1C;
  constexpr std::uint32_t LongHeaderSize = 0x24;
  constexpr std::uint32_t VolumeIdAndLocalBasePath = 0x1;
  constexpr std::uint32_t CommonNetworkRelativeLinkAndPathSuffix = 0x2;
  constexpr std::uint32_t MinVolumeIdSize = 0x10;
  constexpr std::uint32_t MinNetworkLinkSize = 0x14;

  const std::uint32_t HeaderSize = *U32At(Info, 0x04);
  if (HeaderSize != ShortHeaderSize && (HeaderSize < LongHeaderSize || HeaderSize > Info.size())) {
    return false;
  }
  const std::uint32_t Flags = *U32At(Info, 0x08);
  const bool Local = (Flags & VolumeIdAndLocalBasePath) != 0;
  const bool Network = (Flags & CommonNetworkRelativeLinkAndPathSuffix) != 0;
  const std::uint32_t VolumeIdOffset = *U32At(Info, 0x0C);
  const std::uint32_t LocalBasePathOffset = *U32At(Info, 0x10);
  const std::uint32_t NetworkLinkOffset = *U32At(Info, 0x14);
  const std::uint32_t SuffixOffset = *U32At(Info, 0x18);

  if (Local || VolumeIdOffset != 0) {
    const std::optional<TBytes> Volume = VolumeIdOffset < HeaderSize
                                             ? std::nullopt
                                             : SizedBlockAt(Info, VolumeIdOffset, MinVolumeIdSize);
    if (!Volume || !HasSoundVolumeId(*Volume)) {
      return false;
    }
  }
  if (Network || NetworkLinkOffset != 0) {
    const std::optional<TBytes> Link =
        NetworkLinkOffset < HeaderSize ? std::nullopt
                                       : SizedBlockAt(Info, NetworkLinkOffset, MinNetworkLinkSize);
    if (!Link || !HasSoundNetworkLink(*Link)) {
      return false;
    }
  }
  const TNeed BasePath = Local ? TNeed::Required : TNeed::Optional;
  if (!HasString(Info, HeaderSize, LocalBasePathOffset, TText::Ansi, BasePath) ||
      !HasString(Info, HeaderSize, SuffixOffset, TText::Ansi, TNeed::Optional)) {
    return false;
  }
  if (HeaderSize == ShortHeaderSize) {
    return true;
  }
  // A UTF-16 form of a path is optional: a zero offset names none.
  return HasString(Info, HeaderSize, *U32At(Info, 0x1C), TText::Unicode, TNeed::Optional) &&
         HasString(Info, HeaderSize, *U32At(Info, 0x20), TText::Unicode, TNeed::Optional);
}

}  // namespace

bool HasSoundLinkInfo(TBytes Bytes) {
  constexpr std::uint32_t HeaderSize = 0x4C;
  constexpr std::uint32_t HasLinkTargetIdList = 0x1;
  constexpr std::uint32_t HasLinkInfo = 0x2;
  constexpr std::uint32_t MinLinkInfoSize = 0x1C;

  const std::optional<std::uint32_t> Size = U32At(Bytes, 0x00);
  const std::optional<std::uint32_t> Flags = U32At(Bytes, 0x14);
  if (!Size || *Size != HeaderSize || Bytes.size() < HeaderSize) {
    return false;
  }
  std::size_t Position = HeaderSize;
  if ((*Flags & HasLinkTargetIdList) != 0) {
    const std::optional<std::uint32_t> IdListSize = U16At(Bytes, Position);
    if (!IdListSize || *IdListSize > Bytes.size() - Position - 2) {
      return false;
    }
    Position += 2 + *IdListSize;
  }
  if ((*Flags & HasLinkInfo) == 0) {
    return true;
  }
  const std::optional<TBytes> Info = SizedBlockAt(Bytes, Position, MinLinkInfoSize);
  return Info && HasSoundLinkInfoBlock(*Info);
}

}  // namespace launcher::backends::posix
