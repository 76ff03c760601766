#include "backends/linux/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "support/editor_companion.h"

namespace launcher::backends::linux_system {

namespace {

constexpr std::uint32_t FileChanges =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF;

}  // namespace

TFolderWatch::TFolderWatch(const std::filesystem::path& Folder) {
  FDescriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (FDescriptor < 0) throw std::system_error(errno, std::generic_category(), "inotify_init1");
  const int Root = inotify_add_watch(FDescriptor, Folder.c_str(), FileChanges | IN_ONLYDIR);
  if (Root < 0) {
    const int Error = errno;
    close(FDescriptor);
    throw std::system_error(Error, std::generic_category(), Folder.string());
  }
  // Events name the folders as the tree's walk reached them: from the root without links.
  std::error_code Error;
  const std::filesystem::path Walked = std::filesystem::weakly_canonical(Folder, Error);
  WatchTree(Error ? Folder : Walked);
}

TFolderWatch::~TFolderWatch() { close(FDescriptor); }

void TFolderWatch::WatchTree(const std::filesystem::path& Folder) {
  // Adding a folder again gives its watch again: the root's, or a folder met twice.
  const int Watch = inotify_add_watch(FDescriptor, Folder.c_str(), FileChanges | IN_ONLYDIR);
  if (Watch < 0) return;  // gone again, or not readable: nothing to watch there
  FFolders[Watch] = Folder;
  std::error_code Error;
  for (std::filesystem::directory_iterator Entry(Folder, Error), End; !Error && Entry != End;
       Entry.increment(Error)) {
    if (Entry->is_directory(Error) && !Entry->is_symlink(Error)) WatchTree(Entry->path());
  }
}

void TFolderWatch::Ignore(const std::filesystem::path& File) {
  std::error_code Error;
  const std::filesystem::path Absolute = std::filesystem::absolute(File, Error);
  if (Error) return;
  FIgnored.push_back(std::filesystem::weakly_canonical(Absolute.parent_path(), Error) /
                     Absolute.filename());
}

bool TFolderWatch::Ignored(const std::filesystem::path& Folder, const std::string& Name) const {
  for (const std::filesystem::path& File : FIgnored) {
    if (File.parent_path() != Folder) continue;
    const std::string Own = File.filename().string();
    if (Name == Own || (Name.size() > Own.size() && Name.starts_with(Own + "."))) return true;
  }
  return false;
}

bool TFolderWatch::TakeChanges() {
  bool Changed = false;
  // Events are whole in each read; a buffer this size holds many.
  alignas(inotify_event) std::array<char, 16 * 1024> Buffer;
  for (;;) {
    const ssize_t Read = read(FDescriptor, Buffer.data(), Buffer.size());
    if (Read <= 0) break;  // EAGAIN: nothing more waits
    for (ssize_t At = 0; At < Read;) {
      inotify_event Event;
      std::memcpy(&Event, Buffer.data() + At, sizeof Event);
      const std::string Name = Event.len > 0 ? std::string(Buffer.data() + At + sizeof Event) : "";
      At += static_cast<ssize_t>(sizeof Event + Event.len);
      if ((Event.mask & IN_Q_OVERFLOW) != 0) {
        Changed = true;  // too many to list: something changed
        continue;
      }
      if ((Event.mask & IN_IGNORED) != 0) {
        FFolders.erase(Event.wd);
        continue;
      }
      const auto Folder = FFolders.find(Event.wd);
      if ((Event.mask & IN_ISDIR) != 0) {
        // A folder made or moved in: its files count from now on, and it counts itself.
        if ((Event.mask & (IN_CREATE | IN_MOVED_TO)) != 0 && Folder != FFolders.end())
          WatchTree(Folder->second / Name);
        if (!support::IsEditorCompanion(Name)) Changed = true;
        continue;
      }
      if ((Event.mask & IN_DELETE_SELF) != 0) {
        Changed = true;
        continue;
      }
      if (support::IsEditorCompanion(Name)) continue;
      if (Folder != FFolders.end() && Ignored(Folder->second, Name)) continue;
      Changed = true;
    }
  }
  return Changed;
}

}  // namespace launcher::backends::linux_system
