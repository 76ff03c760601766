#include "backends/win32/folder_change_watch.h"

#include "backends/win32/system_error_text.h"
#include "platform/named_mutex.h"

namespace launcher::backends::win32 {

namespace {

constexpr DWORD WatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                 FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

}  // namespace

TFolderChangeWatch::TFolderChangeWatch(const std::wstring& Folder)
    : FNotification(FindFirstChangeNotificationW(Folder.c_str(), TRUE, WatchedChanges)) {
  if (FNotification == INVALID_HANDLE_VALUE) {
    throw platform::ESystemError("Cannot watch the folder for changes: " +
                                 SystemErrorText(GetLastError()));
  }
}

TFolderChangeWatch::~TFolderChangeWatch() { FindCloseChangeNotification(FNotification); }

bool TFolderChangeWatch::TakeChanges() {
  if (WaitForSingleObject(FNotification, 0) != WAIT_OBJECT_0) return false;
  // Changes made since the signal are kept for the next wait.
  FindNextChangeNotification(FNotification);
  return true;
}

}  // namespace launcher::backends::win32
