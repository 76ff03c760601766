/*
 * Finds picture names in script lines and turns them into decoded bitmaps that later loads can
 * take. Plan comes first and fills FPlanned; each DecodeNext then moves FNext one step along that
 * list and puts a successfully decoded picture in FReady, from which TakeUnchanged removes it.
 * FReadyPixelBytes rises and falls with the contents of FReady and decides whether decoding may go
 * on.
 */
#include "interpreter/pictures_ahead.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "interpreter/script_reading.h"
#include "pictures/picture_file.h"
#include "support/compound_reader.h"

namespace launcher::interpreter {

namespace {

// The methods whose string parameters name pictures, as a normalised statement spells them.
constexpr std::array<std::string_view, 3> LoadMethods = {".LOADFRAME ", ".LOADMASK ",
                                                         ".LOADHOTSPOT "};

// The double-quoted stretches after a load method in Statement, in order.
void AddLoadedNames(const std::string& Statement, std::vector<std::string>& Names) {
  std::size_t From = std::string::npos;
  for (const std::string_view Method : LoadMethods) {
    const std::size_t At = Statement.find(Method);
    // The earliest method wins, and From lands just behind its trailing space. Without a method
    // From stays npos, and the loop below does not run.
    if (At != std::string::npos) From = std::min(From, At + Method.size());
  }
  while (From != std::string::npos) {
    const std::size_t Open = Statement.find('"', From);
    if (Open == std::string::npos) return;
    const std::size_t Close = Statement.find('"', Open + 1);
    if (Close == std::string::npos) return;
    Names.push_back(Statement.substr(Open + 1, Close - Open - 1));
    From = Close + 1;
  }
}

// The stamp of the file that holds Path's bytes.
std::optional<platform::TFileStamp> StampOf(platform::TFileSystem& Files, const TScriptPath& Path) {
  return Files.FileStamp(Path.FromDisk ? Path.Path : Path.CompoundFile);
}

// Compares the text exactly, so resolved paths that differ only in letter case count as two files.
bool SamePath(const TScriptPath& A, const TScriptPath& B) {
  return A.FromDisk == B.FromDisk && A.Path == B.Path && A.CompoundFile == B.CompoundFile;
}

}  // namespace

void TPicturesAhead::Plan(const std::vector<std::string>& Lines, const std::string& ScriptFileName,
                          const std::string& ExeName) {
  Clear();
  std::vector<std::string> Names;
  for (const std::string& Line : Lines) AddLoadedNames(NormaliseStatement(Line), Names);
  for (const std::string& Name : Names) {
    if (FPlanned.size() == MaxPictures) break;
    // A colon at 1 or 2 names a drive: only what lies beside the script is read ahead.
    const std::size_t Colon = Name.find(':');
    // The index counts from 0: D:\x.jpg gives 1 and :\pics\a.jpg gives 0, both skipped, while
    // pics.dat:logo.jpg gives 8 and is planned.
    if (Colon == 0 || Colon == 1) continue;
    TScriptPath Path = ResolveScriptPath(Name, ScriptFileName, ExeName);
    const bool Known =
        std::any_of(FPlanned.begin(), FPlanned.end(),
                    [&Path](const TScriptPath& Each) { return SamePath(Each, Path); });
    if (!Known) FPlanned.push_back(std::move(Path));
  }
}

bool TPicturesAhead::DecodeNext(platform::TPlatform& Platform) {
  if (FNext == FPlanned.size() || FReadyPixelBytes >= MaxPixelBytes) return false;
  // FNext moves on before anything can throw, so a picture that fails is passed over and not tried
  // again.
  const TScriptPath& Path = FPlanned[FNext++];
  platform::TFileSystem& Files = Platform.Files();
  try {
    const std::optional<platform::TFileStamp> Stamp = StampOf(Files, Path);
    if (Stamp) {
      pictures::TBitmap Picture;
      if (Path.FromDisk) {
        const std::string Data = Files.ReadFile(Path.Path);
        Picture = pictures::ReadPicture(
            Path.Path, {reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()},
            Platform.JpegDecoder());
      } else {
        support::TCompoundReaderStream Stream(Files, Path.CompoundFile, Path.Path);
        Picture = pictures::ReadPicture(Path.Path, Stream.ReadAll(), Platform.JpegDecoder());
      }
      FReadyPixelBytes +=
          Picture.Width() * Picture.Height() * static_cast<std::int64_t>(sizeof(pictures::TPixel));
      FReady.push_back({Path, *Stamp, std::move(Picture)});
    }
  } catch (const std::exception&) {
    // The script's own load meets the same fault and reports it as it always does.
  }
  // The limit is tested between pictures, so the last one may overshoot it: 60 MiB ready plus a
  // picture of 10 MiB makes 70, and decoding pauses until TakeUnchanged brings the sum below 64.
  return FNext < FPlanned.size() && FReadyPixelBytes < MaxPixelBytes;
}

std::optional<pictures::TBitmap> TPicturesAhead::TakeUnchanged(platform::TFileSystem& Files,
                                                               const TScriptPath& Path) {
  const auto Found = std::find_if(FReady.begin(), FReady.end(), [&Path](const TReady& Each) {
    return SamePath(Each.Path, Path);
  });
  if (Found == FReady.end()) return std::nullopt;
  TReady Ready = std::move(*Found);
  FReady.erase(Found);
  // Must subtract the same product that DecodeNext added, and before the stamp test, because a
  // stale picture leaves FReady too.
  FReadyPixelBytes -= Ready.Picture.Width() * Ready.Picture.Height() *
                      static_cast<std::int64_t>(sizeof(pictures::TPixel));
  // A file that has vanished yields no stamp, which also compares unequal.
  if (StampOf(Files, Path) != Ready.Stamp) return std::nullopt;
  return std::move(Ready.Picture);
}

void TPicturesAhead::Clear() {
  FPlanned.clear();
  // FNext indexes FPlanned, so the two are reset together.
  FNext = 0;
  FReady.clear();
  FReadyPixelBytes = 0;
}

}  // namespace launcher::interpreter
