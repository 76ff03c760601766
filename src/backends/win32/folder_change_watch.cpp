/*
 * Keeps one overlapped directory read pending and reports, when polled, whether it brought a
 * change that counts. Arm starts the read, the system fills FBuffer and signals FDone, and
 * TakeChanges looks at the event without waiting, walks the records and arms again. FArmed tells
 * whether a read was started and not yet collected, which decides if the destructor has one to
 * cancel.
 */
#include "backends/win32/folder_change_watch.h"

#include <cstddef>
#include <cstring>

#include "backends/win32/system_error_text.h"
#include "platform/named_mutex.h"
#include "support/editor_companion.h"

namespace launcher::backends::win32 {

namespace {

constexpr DWORD WatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                 FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
constexpr DWORD BufferBytes = 64 * 1024;

// The last name of a path relative to the folder, in UTF-8: the companion rules look at ASCII
// marks alone.
std::string LeafName(const wchar_t* Path, std::size_t Length) {
  // For "sub\a.txt", 9 characters, Start stops at 4 and Wide is 5.
  std::size_t Start = Length;
  while (Start > 0 && Path[Start - 1] != L'\\') --Start;
  const int Wide = static_cast<int>(Length - Start);
  if (Wide == 0) return {};
  const int Size =
      WideCharToMultiByte(CP_UTF8, 0, Path + Start, Wide, nullptr, 0, nullptr, nullptr);
  std::string Name(static_cast<std::size_t>(Size > 0 ? Size : 0), '\0');
  if (Size > 0)
    WideCharToMultiByte(CP_UTF8, 0, Path + Start, Wide, Name.data(), Size, nullptr, nullptr);
  return Name;
}

}  // namespace

TFolderChangeWatch::TFolderChangeWatch(const std::wstring& Folder)
    : FFolder(CreateFileW(Folder.c_str(), FILE_LIST_DIRECTORY,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                          nullptr)),
      FDone(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      FBuffer(new DWORD[BufferBytes / sizeof(DWORD)]) {
  if (!FFolder.Valid() || !FDone.Valid() || !Arm()) {
    throw platform::ESystemError("Cannot watch the folder for changes: " +
                                 SystemErrorText(GetLastError()));
  }
}

TFolderChangeWatch::~TFolderChangeWatch() {
  if (!FArmed) return;
  // CancelIo reaches only requests issued by the calling thread, so the object must be destroyed
  // on the thread that last armed it.
  CancelIo(FFolder.Get());
  DWORD Ignored = 0;
  // Cancelling only asks; the wait keeps FRead and FBuffer alive until the system has stopped
  // using them.
  GetOverlappedResult(FFolder.Get(), &FRead, &Ignored, TRUE);
}

bool TFolderChangeWatch::Arm() {
  ResetEvent(FDone.Get());
  FRead = {};
  FRead.hEvent = FDone.Get();
  FArmed = ReadDirectoryChangesW(FFolder.Get(), FBuffer.get(), BufferBytes, TRUE, WatchedChanges,
                                 nullptr, &FRead, nullptr) != 0;
  return FArmed;
}

bool TFolderChangeWatch::TakeChanges() {
  if (!FArmed) {
    Arm();
    return false;
  }
  if (WaitForSingleObject(FDone.Get(), 0) != WAIT_OBJECT_0) return false;
  DWORD Bytes = 0;
  const bool Read = GetOverlappedResult(FFolder.Get(), &FRead, &Bytes, FALSE) != 0;
  FArmed = false;
  // No record: more changed than the buffer holds, so something of the disc's may have.
  bool Changed = !Read || Bytes == 0;
  const auto* Record = reinterpret_cast<const std::byte*>(FBuffer.get());
  while (Read && Bytes != 0) {
    FILE_NOTIFY_INFORMATION Entry;
    std::memcpy(&Entry, Record, offsetof(FILE_NOTIFY_INFORMATION, FileName));
    const auto* Name =
        reinterpret_cast<const wchar_t*>(Record + offsetof(FILE_NOTIFY_INFORMATION, FileName));
    // FileNameLength counts bytes and the name has no terminator, so the length is divided by the
    // character size and passed along.
    if (!support::IsEditorCompanion(LeafName(Name, Entry.FileNameLength / sizeof(wchar_t))))
      Changed = true;
    if (Entry.NextEntryOffset == 0) break;
    Record += Entry.NextEntryOffset;
  }
  // Only now, since the next read writes into the buffer just walked; changes made meanwhile are
  // kept with the open folder handle for it.
  Arm();
  return Changed;
}

}  // namespace launcher::backends::win32
