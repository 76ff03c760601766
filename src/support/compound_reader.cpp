/*
 * Presents one entry of a container as a stream. The constructor lets TCompoundWalk find the entry
 * and keeps the range of its data. The current position is not stored but derived from the
 * container's, so Read, Seek and Position all work on FFileStream and rely on it staying inside
 * that range.
 */
#include "support/compound_reader.h"

#include <algorithm>

#include "support/compound_file.h"

namespace launcher::support {

namespace {

std::string Quoted(const std::string& Text) { return "\"" + Text + "\""; }

}  // namespace

TCompoundReaderStream::TCompoundReaderStream(platform::TFileSystem& Files,
                                             const std::string& FileName,
                                             const std::string& EntryName)
    : FFileStream(Files.OpenRead(FileName)), FName(FileName + ":" + EntryName) {
  // On a throw the container closes with FFileStream.
  TCompoundWalk Walk(*FFileStream);
  const auto Entry = Walk.Find(EntryName);
  if (!Entry) {
    throw EFileInCompoundFileNotFound("File " + Quoted(EntryName) + " could not be found in " +
                                      Quoted(FileName));
  }
  // The walk leaves the container on the entry's first byte.
  FDataStart = Entry->DataOffset;
  // The last byte, inclusive: 5 bytes at offset 11 end at 15. An empty entry gets an end one below
  // its start, which makes Size 0.
  FDataEnd = Entry->DataOffset + Entry->DataSize - 1;
}

std::int32_t TCompoundReaderStream::Position() const {
  return static_cast<std::int32_t>(FFileStream->Position() - FDataStart);
}

std::int32_t TCompoundReaderStream::Read(void* Buffer, std::int32_t Count) {
  const std::int64_t Left = std::int64_t{FDataEnd} + 1 - FFileStream->Position();
  const std::int64_t Wanted = std::min<std::int64_t>(Count, Left);
  // Covers the end of the entry as well as a zero or negative Count, which must not reach the cast
  // to size_t below.
  if (Wanted <= 0) {
    return 0;
  }
  return static_cast<std::int32_t>(FFileStream->Read(Buffer, static_cast<std::size_t>(Wanted)));
}

std::int32_t TCompoundReaderStream::Seek(std::int32_t Offset, int Origin) {
  std::int64_t Base = 0;
  if (Origin == 1) {
    Base = Position();
  } else if (Origin == 2) {
    Base = Size();
  }
  const std::int64_t Result = Base + Offset;
  const std::int64_t Target = FDataStart + Result;
  // One past the last byte is a valid position, where Read gives 0. With a Size of 5, -2 from the
  // end gives 3, while 1 from the end is refused.
  if (Target < FDataStart || Target > std::int64_t{FDataEnd} + 1) {
    return -1;
  }
  try {
    FFileStream->Seek(Target);
  } catch (const platform::EFileError&) {
    return -1;  // the container shrank under us
  }
  return static_cast<std::int32_t>(Result);
}

void TCompoundReaderStream::Write(const void*, std::int32_t) {
  throw ECompoundFileWriteNotSupported();
}

std::vector<std::uint8_t> TCompoundReaderStream::ReadAll() {
  if (Size() > MaxReadAllSize) {
    throw platform::EFileError("File too large: " + Quoted(FName));
  }
  std::vector<std::uint8_t> Content(static_cast<std::size_t>(Size()));
  FFileStream->Seek(FDataStart);
  if (FFileStream->Read(Content.data(), Content.size()) != Content.size()) {
    throw platform::EFileError("Cannot read file " + Quoted(FName));
  }
  return Content;
}

}  // namespace launcher::support
