/*
 * Builds and tears down the throwaway folder that one test's launchers run in. The constructor
 * lays out the folder, creates the prefix inside it and installs the recording program under two
 * names; StartLauncher then runs the copied launcher from drive D:. The path methods only compute
 * where a record or storage file will be, so the file need not exist yet. FWindowsFolderReadOnly
 * links StartLauncher, which withdraws write access, to the destructor, which gives the owner's
 * back before deleting.
 */
#include "wine_sandbox.h"

#include <stdlib.h>

#include <stdexcept>
#include <utility>

#include "prefix_template.h"
#include "text_files.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* ToolFolderName = "Installed Tool";

void RequireFile(const fs::path& Path, const char* What) {
  if (!fs::is_regular_file(Path))
    throw std::runtime_error(std::string(What) + " " + Path.string() +
                             " is missing: build the windows preset first");
}

}  // namespace

TWineSandbox::TWineSandbox(const fs::path& LauncherProgram, const fs::path& RecordingProgram,
                           const TPrefixTemplate& PrefixTemplate)
    : FAccount(PrefixTemplate.Account), FRecordingProgram(RecordingProgram) {
  // Both checks come before mkdtemp, so a missing build leaves no folder behind.
  RequireFile(LauncherProgram, "the Windows launcher");
  RequireFile(RecordingProgram, "the Windows recording program");
  const TWineUser User = WineUserOf(FAccount);
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable string; afterwards
  // it holds the real folder name.
  std::string Pattern = (fs::temp_directory_path() / "launcher-wine-e2e-XXXXXX").string();
  if (::mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FRoot = fs::canonical(Pattern);
  // The destructor does not run when a constructor throws, so the catch block repeats its cleanup:
  // the prefix first, then the folder.
  try {
    HandOver(FRoot, User);
    for (const char* Folder : {"home", "disc", "logs"}) fs::create_directory(FRoot / Folder);
    HandOver(FRoot / "home", User);
    fs::copy_file(LauncherProgram, Disc() / "Launcher.exe");
    FPrefix = std::make_unique<TWinePrefix>(PrefixTemplate, FRoot / "prefix", FRoot / "home",
                                            LogFolder());
    FPrefix->MapDrive('d', Disc());
    // The recording programs write their records beside themselves.
    for (const auto& [Folder, Name] : {std::pair(DocumentOpenerFolder, DocumentOpenerProgram),
                                       std::pair(PageOpenerFolder, PageOpenerProgram)}) {
      fs::create_directory(FPrefix->DriveC() / Folder);
      fs::copy_file(RecordingProgram, FPrefix->DriveC() / Folder / Name);
      // The folder is handed over as well as the program, since the record is a new file created
      // in it.
      HandOver(FPrefix->DriveC() / Folder, User);
      HandOver(FPrefix->DriveC() / Folder / Name, User);
    }
  } catch (...) {
    FPrefix.reset();
    std::error_code Ignored;
    fs::remove_all(FRoot, Ignored);
    throw;
  }
}

TWineSandbox::~TWineSandbox() {
  std::error_code Ignored;
  // A harness that is not root removes nothing from a folder it cannot write.
  if (FWindowsFolderReadOnly)
    fs::permissions(FPrefix->WindowsFolder(), fs::perms::owner_write, fs::perm_options::add,
                    Ignored);
  // Comes after the permissions call, which still needs FPrefix for the path, and before
  // remove_all, so that the prefix ends before its files go.
  FPrefix.reset();
  fs::remove_all(FRoot, Ignored);
}

fs::path TWineSandbox::StorageFile() const {
  if (FAccount == TWindowsAccount::Administrator) return WindowsStorageFile();
  return FPrefix->LocalAppData() / "VirtualStore" / "windows" / StorageFileName;
}

fs::path TWineSandbox::OpenedDocuments() const {
  return (FPrefix->DriveC() / DocumentOpenerFolder / DocumentOpenerProgram)
      .replace_extension(".txt");
}

fs::path TWineSandbox::OpenedPages() const {
  return (FPrefix->DriveC() / PageOpenerFolder / PageOpenerProgram).replace_extension(".txt");
}

TMenuDisc::TPlace TWineSandbox::MenuDiscPlace() {
  TMenuDisc::TPlace Place;
  Place.Disc = Disc();
  Place.LogFolder = LogFolder();
  Place.EarlierStorageFile = WindowsStorageFile();
  Place.ToolFolder = FPrefix->DriveC() / ToolFolderName;
  Place.ToolWindowsFolder = std::string("C:\\") + ToolFolderName;
  Place.ToolProgram = "tool.exe";
  // The recording program writes its record beside itself, named after itself.
  Place.ToolRecord = Place.ToolFolder / "tool.txt";
  fs::create_directories(Place.ToolFolder);
  // Call this once per sandbox: copy_file without an overwrite option throws when tool.exe is
  // already there.
  fs::copy_file(FRecordingProgram, Place.ToolFolder / Place.ToolProgram);
  HandOver(Place.ToolFolder, FPrefix->User());
  HandOver(Place.ToolFolder / Place.ToolProgram, FPrefix->User());
  return Place;
}

void TWineSandbox::ServeDiscFrom(const fs::path& Folder) {
  FPrefix->MapDrive('d', Folder);
  // Later launchers start in Folder, while Disc() still names the original folder.
  FServedDisc = Folder;
}

void TWineSandbox::MakeWindowsFolderReadOnly() {
  constexpr fs::perms Writable =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Clears just the write bits, so mode 755 becomes 555, and does not descend into subfolders.
  fs::permissions(FPrefix->WindowsFolder(), Writable, fs::perm_options::remove);
  // Written by the test, not shared with the template: changing it changes no other prefix.
  if (fs::exists(WindowsStorageFile()))
    fs::permissions(WindowsStorageFile(), Writable, fs::perm_options::remove);
  FWindowsFolderReadOnly = true;
}

std::unique_ptr<TChildProcess> TWineSandbox::StartLauncher(
    const std::string& DisplayName, const std::vector<std::string>& Arguments) {
  // A storage file that a test first creates after this point keeps its write permission, as the
  // flag prevents a second pass.
  if (FAccount == TWindowsAccount::StandardUser && !FWindowsFolderReadOnly)
    MakeWindowsFolderReadOnly();
  // The counter rises before use, giving launcher-1.log, launcher-2.log and so on, so launchers
  // running together have separate logs.
  return FPrefix->Start(LauncherWindowsPath, Arguments, DisplayName, ServedDisc(),
                        LogFolder() / ("launcher-" + std::to_string(++FLaunchers) + ".log"));
}

std::string TWineSandbox::Logs() const { return ReadLogs(LogFolder()); }

}  // namespace launcher::end_to_end
