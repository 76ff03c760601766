// libisofs.h needs the fixed-width integers before it, and its burn_source interface is its
// own rather than libburn's.
#include <sys/types.h>

#include <cstdint>
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <tuple>
#include <utility>

#include "tools/kdm/host_files.h"
#include "tools/kdm/image_folder_scan.h"
#include "tools/kdm/image_names.h"
#include "tools/kdm/image_output_file.h"
#include "tools/kdm/image_writer.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// libisofs failed: the message is its own, or what the call was.
class EImageFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The oldest message of libisofs's queue at or above SORRY, with what was being done.
std::string LibraryMessage(const std::string& Doing, int Code) {
  char Text[ISO_MSGS_MESSAGE_LEN] = {};
  char Severity[80] = {};
  int Error = 0;
  int Image = 0;
  char Minimum[] = "SORRY";
  if (iso_obtain_msgs(Minimum, &Error, &Image, Text, Severity) > 0) {
    return Doing + ": " + Text;
  }
  return Doing + " (libisofs error " + std::to_string(Code) + ")";
}

// libisofs for one image: started with names in UTF-8, its messages kept for this program
// rather than printed, and finished at the end.
class TIsoLibrary {
 public:
  TIsoLibrary() {
    // Bit 0: no locale from the environment; the names given are UTF-8 whatever it says.
    if (iso_init_with_flag(1) < 0) throw EImageFailed("libisofs could not start");
    char Charset[] = "UTF-8";
    iso_set_local_charset(Charset, 0);
    char Queue[] = "SORRY";
    char Print[] = "NEVER";
    char Prefix[] = "kdm";
    iso_set_msgs_severities(Queue, Print, Prefix);
  }
  TIsoLibrary(const TIsoLibrary&) = delete;
  TIsoLibrary& operator=(const TIsoLibrary&) = delete;
  ~TIsoLibrary() {
    char Discard[] = "NEVER";
    int Error = 0;
    int Image = 0;
    char Text[ISO_MSGS_MESSAGE_LEN];
    char Severity[80];
    iso_obtain_msgs(Discard, &Error, &Image, Text, Severity);
    iso_finish();
  }
};

struct TImageRelease {
  void operator()(IsoImage* Image) const { iso_image_unref(Image); }
};
struct TWriteOptionsRelease {
  void operator()(IsoWriteOpts* Options) const { iso_write_opts_free(Options); }
};
// A source not read to its end is cancelled first, which ends libisofs's writing thread.
struct TBurnSourceRelease {
  void operator()(burn_source* Source) const {
    Source->cancel(Source);
    Source->free_data(Source);
    std::free(Source);
  }
};

void Check(int Result, const std::string& Doing) {
  if (Result < 0) throw EImageFailed(LibraryMessage(Doing, Result));
}

// The volume time in the form libisofs writes as it is: YYYYMMDDhhmmss and centiseconds, UTC.
std::string VolumeTimeText(std::int64_t Seconds) {
  const auto Time = static_cast<std::time_t>(Seconds);
  std::tm Parts{};
  gmtime_r(&Time, &Parts);
  char Text[32];
  std::strftime(Text, sizeof Text, "%Y%m%d%H%M%S00", &Parts);
  return Text;
}

void SetAttributes(IsoNode* Node, unsigned Mode, std::int64_t Time) {
  iso_node_set_permissions(Node, static_cast<mode_t>(Mode));
  iso_node_set_uid(Node, 0);
  iso_node_set_gid(Node, 0);
  const auto Stamp = static_cast<time_t>(Time);
  iso_node_set_mtime(Node, Stamp);
  iso_node_set_atime(Node, Stamp);
  iso_node_set_ctime(Node, Stamp);
}

class TImageBuilder {
 public:
  TImageBuilder(const std::string& Label, std::int64_t VolumeTime,
                std::optional<std::int64_t> LatestTime)
      : FVolumeTime(VolumeTime), FLatestTime(LatestTime) {
    IsoImage* Image = nullptr;
    Check(iso_image_new(Label.c_str(), &Image), "Cannot start the image");
    FImage.reset(Image);
    iso_image_set_application_id(FImage.get(), "KDM IMAGE");
    FFolders.emplace("", iso_image_get_root(FImage.get()));
    SetAttributes(reinterpret_cast<IsoNode*>(iso_image_get_root(FImage.get())), 0555, VolumeTime);
  }

  // Adds the entry, hidden from the trees of Hidden (LIBISO_HIDE_ON_RR, LIBISO_HIDE_ON_JOLIET),
  // under its own last name or under Name.
  void Add(const TDiscEntry& Entry, int Hidden = 0, std::string Name = {}) {
    const auto Slash = Entry.Path.rfind('/');
    IsoDir* Parent = FFolders.at(Slash == std::string::npos ? "" : Entry.Path.substr(0, Slash));
    if (Name.empty()) {
      Name = Slash == std::string::npos ? Entry.Path : Entry.Path.substr(Slash + 1);
    }
    const std::string Doing = "Cannot add " + Quoted(Entry.Path) + " to the image";
    IsoNode* Node = nullptr;
    if (Entry.Folder) {
      IsoDir* Folder = nullptr;
      Check(iso_tree_add_new_dir(Parent, Name.c_str(), &Folder), Doing);
      FFolders.emplace(Entry.Path, Folder);
      Node = reinterpret_cast<IsoNode*>(Folder);
    } else {
      Check(iso_tree_add_new_node(FImage.get(), Parent, Name.c_str(), Entry.Source.c_str(), &Node),
            Doing);
    }
    SetAttributes(Node, Entry.Mode, Clamped(Entry.ModifiedTime));
    if (Hidden != 0) iso_node_set_hidden(Node, Hidden);
  }

  void Add(const TAddedDiscFile& File) {
    const std::string Doing = "Cannot add " + Quoted(File.Name) + " to the image";
    // The stream owns a copy of the bytes, taken with malloc as libisofs frees them.
    auto* Bytes = static_cast<unsigned char*>(std::malloc(File.Bytes.size() + 1));
    if (Bytes == nullptr) throw EImageFailed(Doing);
    std::memcpy(Bytes, File.Bytes.data(), File.Bytes.size());
    IsoStream* Stream = nullptr;
    const int Made = iso_memory_stream_new(Bytes, File.Bytes.size(), &Stream);
    if (Made < 0) std::free(Bytes);
    Check(Made, Doing);
    IsoFile* Added = nullptr;
    const int Result =
        iso_tree_add_new_file(iso_image_get_root(FImage.get()), File.Name.c_str(), Stream, &Added);
    // The file takes the stream's reference; without a file it is dropped here.
    if (Result < 0) iso_stream_unref(Stream);
    Check(Result, Doing);
    SetAttributes(reinterpret_cast<IsoNode*>(Added), 0444, FVolumeTime);
  }

  // The image as a stream of bytes, with the options of a disc for both systems.
  std::unique_ptr<burn_source, TBurnSourceRelease> Stream() {
    IsoWriteOpts* Raw = nullptr;
    Check(iso_write_opts_new(&Raw, 0), "Cannot set up the image");
    const std::unique_ptr<IsoWriteOpts, TWriteOptionsRelease> Options(Raw);
    // Level 1 names (8.3) only for readers of neither extension; files stay within one extent.
    Check(iso_write_opts_set_iso_level(Raw, 1), "Cannot set up the image");
    iso_write_opts_set_rockridge(Raw, 1);
    iso_write_opts_set_joliet(Raw, 1);
    // Rock Ridge 1.10 has no file serial numbers, which libisofs would take in the order of the
    // host files' inode numbers: a copy of the folder would make another image.
    iso_write_opts_set_rrip_version_1_10(Raw, 1);
    iso_write_opts_set_always_gmt(Raw, 1);
    // Directory records of every tree carry the folders' own times, not the time of writing.
    iso_write_opts_set_dir_rec_mtime(Raw, 1 | 2);
    std::string Uuid = VolumeTimeText(FVolumeTime);
    const auto Time = static_cast<time_t>(FVolumeTime);
    iso_write_opts_set_pvd_times(Raw, Time, Time, 0, 0, Uuid.data());
    burn_source* Source = nullptr;
    Check(iso_image_create_burn_source(FImage.get(), Raw, &Source), "Cannot lay out the image");
    return std::unique_ptr<burn_source, TBurnSourceRelease>(Source);
  }

 private:
  std::int64_t Clamped(std::int64_t Time) const {
    return FLatestTime && Time > *FLatestTime ? *FLatestTime : Time;
  }

  std::unique_ptr<IsoImage, TImageRelease> FImage;
  std::map<std::string, IsoDir*> FFolders;  // by path from the folder
  std::int64_t FVolumeTime;
  std::optional<std::int64_t> FLatestTime;
};

// Whether two host files hold the same bytes.
bool SameBytes(const TDiscEntry& One, const TDiscEntry& Other) {
  if (One.Size != Other.Size) return false;
  std::ifstream First(One.Source, std::ios::binary);
  std::ifstream Second(Other.Source, std::ios::binary);
  std::vector<char> FirstBytes(64 * 1024);
  std::vector<char> SecondBytes(FirstBytes.size());
  while (First && Second) {
    First.read(FirstBytes.data(), static_cast<std::streamsize>(FirstBytes.size()));
    Second.read(SecondBytes.data(), static_cast<std::streamsize>(SecondBytes.size()));
    if (First.gcount() != Second.gcount() ||
        !std::equal(FirstBytes.begin(), FirstBytes.begin() + First.gcount(), SecondBytes.begin())) {
      return false;
    }
  }
  return First.eof() && Second.eof();
}

// The last name of a path with its first ASCII letter in the other case.
std::string OtherCaseName(const std::string& Path) {
  std::string Name = Path.substr(Path.rfind('/') + 1);
  for (char& Character : Name) {
    if (Character >= 'a' && Character <= 'z') {
      Character = static_cast<char>(Character - 0x20);
      return Name;
    }
    if (Character >= 'A' && Character <= 'Z') {
      Character = static_cast<char>(Character + 0x20);
      return Name;
    }
  }
  throw EImageRefused(Quoted(Path) +
                      " differs between the Linux and the Windows folder, and a name without "
                      "an ASCII letter cannot be given twice; make the two files the same");
}

// Adds the Linux folder's entries and the Windows folder's to one image: what both hold alike
// once, the rest hidden from the other system's tree. Returns the number of files and folders.
std::pair<std::size_t, std::size_t> AddBothSystems(TImageBuilder& Builder,
                                                   const std::vector<TDiscEntry>& Linux,
                                                   const std::vector<TDiscEntry>& Windows) {
  std::map<std::string, const TDiscEntry*> WindowsByPath;
  for (const TDiscEntry& Entry : Windows) WindowsByPath.emplace(Entry.Path, &Entry);
  std::size_t Files = 0;
  std::size_t Folders = 0;
  std::vector<const TDiscEntry*> WindowsOwn;  // in another form than the Linux one
  for (const TDiscEntry& Entry : Linux) {
    const auto Twin = WindowsByPath.find(Entry.Path);
    ++(Entry.Folder ? Folders : Files);
    if (Twin == WindowsByPath.end()) {
      Builder.Add(Entry, LIBISO_HIDE_ON_JOLIET);
      continue;
    }
    const TDiscEntry& Other = *Twin->second;
    WindowsByPath.erase(Twin);
    if (Entry.Folder != Other.Folder) {
      throw EImageRefused(Quoted(Entry.Path) + " is a " + (Entry.Folder ? "folder" : "file") +
                          " in the Linux folder and a " + (Other.Folder ? "folder" : "file") +
                          " in the Windows folder");
    }
    if (Entry.Folder || SameBytes(Entry, Other)) {
      Builder.Add(Entry);
      continue;
    }
    Builder.Add(Entry, LIBISO_HIDE_ON_JOLIET);
    WindowsOwn.push_back(&Other);
  }
  for (const TDiscEntry* Entry : WindowsOwn) {
    Builder.Add(*Entry, LIBISO_HIDE_ON_RR, OtherCaseName(Entry->Path));
    ++Files;
  }
  // What Windows alone has, in its order: folders before what they hold.
  for (const TDiscEntry& Entry : Windows) {
    if (WindowsByPath.count(Entry.Path) == 0) continue;
    Builder.Add(Entry, LIBISO_HIDE_ON_RR);
    ++(Entry.Folder ? Folders : Files);
  }
  return {Files, Folders};
}

bool OutputInside(const fs::path& Output, const fs::path& Folder) {
  std::error_code Error;
  const fs::path Root = fs::weakly_canonical(Folder, Error);
  const fs::path Target = fs::weakly_canonical(fs::absolute(Output, Error), Error);
  const auto [RootEnd, TargetAt] =
      std::mismatch(Root.begin(), Root.end(), Target.begin(), Target.end());
  return RootEnd == Root.end();
}

}  // namespace

TDiscImageOutcome MakeDiscImage(const fs::path& Folder, const fs::path& Output,
                                const TDiscImageOptions& Options) {
  TDiscImageOutcome Outcome;
  try {
    const std::vector<TDiscEntry> Entries = ScanDiscFolder(Folder);
    Outcome.Label = Options.Label.empty()
                        ? VolumeLabelFromName(fs::weakly_canonical(Folder).filename().string())
                        : Options.Label;
    if (const auto Fault = VolumeLabelFault(Outcome.Label)) {
      throw EImageRefused("The label " + Quoted(Outcome.Label) + " " + *Fault);
    }
    if (OutputInside(Output, Folder)) {
      throw EImageRefused("The image " + Quoted(Output.string()) +
                          " would be inside the disc folder " + Quoted(Folder.string()) +
                          "; write it elsewhere");
    }
    std::vector<TDiscEntry> WindowsEntries;
    if (Options.WindowsFolder) {
      WindowsEntries = ScanDiscFolder(*Options.WindowsFolder);
      if (OutputInside(Output, *Options.WindowsFolder)) {
        throw EImageRefused("The image " + Quoted(Output.string()) +
                            " would be inside the Windows folder " +
                            Quoted(Options.WindowsFolder->string()) + "; write it elsewhere");
      }
    }
    for (const TAddedDiscFile& File : Options.AddedFiles) {
      for (const std::vector<TDiscEntry>* Tree : {&Entries, &std::as_const(WindowsEntries)}) {
        for (const TDiscEntry& Entry : *Tree) {
          if (WindowsNameKey(Entry.Path) == WindowsNameKey(File.Name)) {
            throw EImageRefused("The disc folder holds " + Quoted(Entry.Path) + " already");
          }
        }
      }
    }

    const TIsoLibrary Library;
    const std::int64_t VolumeTime = Options.SourceDateEpoch.value_or(std::time(nullptr));
    TImageBuilder Builder(Outcome.Label, VolumeTime, Options.SourceDateEpoch);
    if (Options.WindowsFolder) {
      std::tie(Outcome.Files, Outcome.Folders) = AddBothSystems(Builder, Entries, WindowsEntries);
    } else {
      for (const TDiscEntry& Entry : Entries) {
        Builder.Add(Entry);
        ++(Entry.Folder ? Outcome.Folders : Outcome.Files);
      }
    }
    for (const TAddedDiscFile& File : Options.AddedFiles) {
      Builder.Add(File);
      ++Outcome.Files;
    }

    const auto Source = Builder.Stream();
    const auto Total = static_cast<std::uint64_t>(Source->get_size(Source.get()));
    TImageOutputFile File(Output);
    std::vector<unsigned char> Buffer(32 * 2048);
    std::uint64_t Written = 0;
    // The stream hands out whole requests only, and nothing of a last one larger than what is
    // left: each read asks for what the image still holds at most.
    while (Written < Total) {
      const auto Chunk = static_cast<int>(std::min<std::uint64_t>(Buffer.size(), Total - Written));
      const int Read = Source->read_xt(Source.get(), Buffer.data(), Chunk);
      if (Read < 0) throw EImageFailed(LibraryMessage("Cannot write the image", Read));
      if (Read == 0) throw EImageFailed(LibraryMessage("The image ended early", Read));
      File.Write(Buffer.data(), static_cast<std::size_t>(Read));
      Written += static_cast<std::uint64_t>(Read);
      if (Options.Progress) Options.Progress(Written, Total);
    }
    // A file that changed or could not be read while it was copied is only reported.
    char Minimum[] = "SORRY";
    char Text[ISO_MSGS_MESSAGE_LEN] = {};
    char Severity[80] = {};
    int Error = 0;
    int Image = 0;
    if (iso_obtain_msgs(Minimum, &Error, &Image, Text, Severity) > 0) {
      throw EImageFailed(std::string("Cannot write the image: ") + Text);
    }
    File.Commit();
    Outcome.Bytes = Written;
  } catch (const std::exception& Fault) {
    Outcome.Error = Fault.what();
  }
  return Outcome;
}

}  // namespace launcher::tools
