/*
 * Turns a host folder into the flat list of entries that a disc image is made from, or throws
 * EImageRefused at the first thing a disc cannot hold. Walk lists a folder, checks each name, lets
 * Resolve follow links and Add record the entry, then descends when Add reports a folder. The set
 * of folders now being walked is shared between Add, which enters a folder, and Walk, which takes
 * it out after its content is done.
 */
#include "tools/kdm/image_folder_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "tools/kdm/host_files.h"
#include "tools/kdm/image_names.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// A disc is read by everyone who inserts it: the owner's bits are what counts.
unsigned DiscMode(mode_t HostMode, bool Folder) {
  // The mask drops the set-id and sticky bits. A file of mode 0640 becomes 0644, and one of 0700
  // becomes 0755, because the owner's execute bit opens it to everyone; folders get 0555 at least,
  // since they cannot be entered without execute.
  unsigned Mode = HostMode & 0777;
  Mode |= 0444;
  if (Folder || (HostMode & S_IXUSR) != 0) Mode |= 0555;
  return Mode;
}

// Compares whole path components, not characters, so /a/disc2 is not inside /a/disc. The root
// counts as inside itself. Both paths must be canonical, or a ".." could mislead the comparison.
bool Inside(const fs::path& Path, const fs::path& Root) {
  const auto [RootEnd, PathAt] = std::mismatch(Root.begin(), Root.end(), Path.begin(), Path.end());
  return RootEnd == Root.end();
}

class TFolderScan {
 public:
  explicit TFolderScan(const fs::path& Folder) : FRoot(fs::canonical(Folder)) {}

  std::vector<TDiscEntry> Run() {
    // The root is entered by hand because it gets no entry of its own and so never passes through
    // Add; without this a link back to the root would be missed as a loop. The entries are moved
    // out, so a scan runs once.
    FWalking.insert(FRoot);
    Walk(FRoot, "");
    return std::move(FEntries);
  }

 private:
  void Walk(const fs::path& HostFolder, const std::string& DiscFolder) {
    std::error_code Error;
    std::vector<std::string> Names;
    for (fs::directory_iterator It(HostFolder, Error), End; !Error && It != End;
         It.increment(Error)) {
      Names.push_back(It->path().filename().string());
    }
    // An error while listing also ends the loop, so it is tested here; otherwise a half-read
    // folder would pass for a complete one.
    if (Error) throw EImageRefused("Cannot read the folder " + Shown(DiscFolder));
    // The directory iterator gives no fixed order; sorting makes the same folder give the same
    // list.
    std::sort(Names.begin(), Names.end());

    std::map<std::u32string, std::string> Seen;  // Windows' form -> the path first seen
    for (const std::string& Name : Names) {
      const std::string Path = DiscFolder.empty() ? Name : DiscFolder + "/" + Name;
      // This check comes first because Utf16Length and WindowsNameKey below give an empty result
      // for text that is not UTF-8.
      if (const auto Fault = DiscNameFault(Name)) {
        throw EImageRefused("The name " + Shown(Path) + " " + *Fault + "; rename it");
      }
      if (Utf16Length(Path) > JolietPathLimit) {
        throw EImageRefused("The path " + Shown(Path) + " is longer than the " +
                            std::to_string(JolietPathLimit) +
                            " characters of a Joliet path: Windows would not see it; use "
                            "shorter names or fewer folders");
      }
      // Seen belongs to this one folder, so only siblings can clash: Readme.txt and README.TXT
      // share a key here, but not when they lie in different folders.
      const auto [Found, Added] = Seen.emplace(WindowsNameKey(Name), Path);
      if (!Added) {
        throw EImageRefused(Shown(Found->second) + " and " + Shown(Path) +
                            " are one name on Windows, which does not tell upper and lower case "
                            "apart; rename one of them");
      }
      const fs::path Host = HostFolder / Name;
      const fs::path Source = Resolve(Host, Path);
      if (Add(Source, Path)) {
        Walk(Source, Path);
        // Once its content is done the folder may be met again: two links to one folder store it
        // twice, and only a folder inside itself is refused.
        FWalking.erase(Source);
      }
    }
  }

  // The file a name stands for: itself, or the target of a link that stays in the folder.
  fs::path Resolve(const fs::path& Host, const std::string& Path) const {
    std::error_code Error;
    if (!fs::is_symlink(fs::symlink_status(Host, Error))) return Host;
    // The target is made canonical, so a chain of links is judged by where it finally ends.
    const fs::path Target = fs::canonical(Host, Error);
    if (Error) {
      throw EImageRefused("The symbolic link " + Shown(Path) + " leads to nothing (" +
                          fs::read_symlink(Host, Error).string() + ")");
    }
    if (!Inside(Target, FRoot)) {
      throw EImageRefused("The symbolic link " + Shown(Path) +
                          " leads out of the disc folder (to " + Quoted(Target.string()) +
                          "); copy the file into the folder or remove the link");
    }
    return Target;
  }

  // Adds the entry; true for a folder, whose content comes next.
  bool Add(const fs::path& Source, const std::string& Path) {
    struct stat Status {};
    if (::stat(Source.c_str(), &Status) != 0) {
      throw EImageRefused("Cannot read " + Shown(Path));
    }
    TDiscEntry Entry;
    Entry.Path = Path;
    Entry.Source = Source;
    Entry.ModifiedTime = Status.st_mtime;
    if (S_ISDIR(Status.st_mode)) {
      // Paths can be compared as they are: the root and link targets are canonical, and other
      // sources are built from them by adding a real name. A failed insert means this folder is
      // one of those that hold the link.
      if (!FWalking.insert(Source).second) {
        throw EImageRefused("The symbolic link " + Shown(Path) +
                            " leads to a folder that holds it: the disc would never end");
      }
      Entry.Folder = true;
      Entry.Mode = DiscMode(Status.st_mode, true);
      FEntries.push_back(std::move(Entry));
      return true;
    }
    if (!S_ISREG(Status.st_mode)) {
      throw EImageRefused(Shown(Path) +
                          " is a special file (a device, pipe or socket), which a disc cannot "
                          "hold; remove it");
    }
    if (static_cast<std::uintmax_t>(Status.st_size) > LargestDiscFile) {
      throw EImageRefused(Shown(Path) + " has " + std::to_string(Status.st_size) +
                          " bytes, more than the 4294967295 of one ISO 9660 file; split it");
    }
    // stat succeeds without permission to read the file, so it is opened once to find that out
    // before any image is written.
    if (!std::ifstream(Source, std::ios::binary)) {
      throw EImageRefused("Cannot read " + Shown(Path) + ": it is not readable");
    }
    Entry.Mode = DiscMode(Status.st_mode, false);
    Entry.Size = static_cast<std::uintmax_t>(Status.st_size);
    FEntries.push_back(std::move(Entry));
    return false;
  }

  // A path of the disc as the messages show it: from the folder, in quotes.
  std::string Shown(const std::string& Path) const {
    return Quoted(Path.empty() ? FRoot.string() : Path);
  }

  fs::path FRoot;
  std::set<fs::path> FWalking;  // the folders being walked, against links that loop
  std::vector<TDiscEntry> FEntries;
};

}  // namespace

std::vector<TDiscEntry> ScanDiscFolder(const fs::path& Folder) {
  std::error_code Error;
  if (!fs::exists(Folder, Error)) {
    throw EImageRefused("The disc folder " + Quoted(Folder.string()) + " does not exist");
  }
  if (!fs::is_directory(Folder, Error)) {
    throw EImageRefused(Quoted(Folder.string()) + " is not a folder");
  }
  return TFolderScan(Folder).Run();
}

}  // namespace launcher::tools
