// The Win32 system services under the real system (wine in the Windows build's test runs): the
// storage file in the Windows folder or the user's copy of it, named mutexes between threads and
// processes, drives, files and folders, the shell's folders and shortcuts, and wave playback.

// clang-format off
#include "backends/win32/windows_api.h"
#include <objbase.h>
#include <psapi.h>
#include <sddl.h>
#include <shlobj.h>
// clang-format on

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/win32/com_apartment.h"
#include "backends/win32/com_pointer.h"
#include "backends/win32/folder_change_watch.h"
#include "backends/win32/owned_handle.h"
#include "backends/win32/virtual_store.h"
#include "backends/win32/win32_file_system.h"
#include "backends/win32/win32_mutexes.h"
#include "backends/win32/win32_profile_store.h"
#include "backends/win32/win32_shell.h"
#include "backends/win32/win32_sound_player.h"
#include "support/profile_text.h"
#include "support/wave_image.h"

namespace launcher::backends::win32::testing {
namespace {

using support::BoundedWaveCopy;

// A name no other test run uses at the same time: tests of one build may run in parallel.
std::string UniqueName(const std::string& Stem) {
  return Stem + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
}

std::string WindowsFolder() {
  char Buffer[MAX_PATH] = {};
  GetWindowsDirectoryA(Buffer, MAX_PATH);
  return Buffer;
}

std::string ReadHostFile(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(File), {});
}

void WriteHostFile(const std::string& Path, const std::string& Content) {
  std::ofstream File(Path, std::ios::binary);
  File << Content;
}

// A new folder in the temporary folder, removed with everything in it at the end.
class TTempFolder {
 public:
  TTempFolder() {
    char Temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, Temp);
    FPath = std::string(Temp) + UniqueName("win32-system-test");
    CreateDirectoryA(FPath.c_str(), nullptr);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  ~TTempFolder() { RemoveTree(FPath); }

  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + "\\" + Name; }

 private:
  static void RemoveTree(const std::string& Folder) {
    WIN32_FIND_DATAA Data{};
    const HANDLE Search = FindFirstFileA((Folder + "\\*").c_str(), &Data);
    if (Search != INVALID_HANDLE_VALUE) {
      do {
        const std::string Name = Data.cFileName;
        if (Name == "." || Name == "..") continue;
        const std::string Path = Folder + "\\" + Name;
        if ((Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          RemoveTree(Path);
        } else {
          // A read-only file cannot be deleted.
          SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(Path.c_str());
        }
      } while (FindNextFileA(Search, &Data));
      FindClose(Search);
    }
    RemoveDirectoryA(Folder.c_str());
  }

  std::string FPath;
};

// This test program started again with the given arguments (a filter for one disabled test),
// its report sent nowhere, as it would mix with this one's. Ended at the latest with the object.
class TChildProcess {
 public:
  explicit TChildProcess(const std::string& Arguments) {
    char Program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Program, MAX_PATH);
    std::string CommandLine = std::string("\"") + Program + "\" " + Arguments;
    SECURITY_ATTRIBUTES Inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const TOwnedHandle Nowhere(
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &Inherited, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdOutput = Nowhere.Get();
    Startup.hStdError = Nowhere.Get();
    PROCESS_INFORMATION Child{};
    if (CreateProcessA(Program, CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &Startup, &Child)) {
      FProcess = TOwnedHandle(Child.hProcess);
      CloseHandle(Child.hThread);
    }
    EXPECT_TRUE(FProcess.Valid()) << "the child could not be started";
  }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  ~TChildProcess() {
    if (FProcess.Valid() && WaitForSingleObject(FProcess.Get(), 0) == WAIT_TIMEOUT) Kill();
  }

  HANDLE Process() const { return FProcess.Get(); }
  void Kill() {
    TerminateProcess(FProcess.Get(), 1);
    WaitForSingleObject(FProcess.Get(), INFINITE);
  }
  // Its exit status once it ends; 259 (still running) should it not end within a minute.
  DWORD Wait() {
    DWORD Status = STILL_ACTIVE;
    if (WaitForSingleObject(FProcess.Get(), 60000) == WAIT_OBJECT_0) {
      GetExitCodeProcess(FProcess.Get(), &Status);
    }
    return Status;
  }

 private:
  TOwnedHandle FProcess;
};

// ---------------------------------------------------------------------------------------------
// The storage file

class Win32ProfileStoreTest : public ::testing::Test {
 protected:
  // The system rewrites the whole file on each write without a lock between processes: the
  // tests of parallel runs take turns, so that none loses another's lines.
  Win32ProfileStoreTest() { WaitForSingleObject(FTurn.Get(), INFINITE); }
  // The section goes again from the file the store used (whichever of the two is there), so
  // the storage file keeps nothing of the test.
  ~Win32ProfileStoreTest() override {
    for (const std::string& File : {FStore.WindowsFolderFile(), FStore.UserCopyFile()}) {
      if (GetFileAttributesA(File.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
      WritePrivateProfileStringA(FSection.c_str(), nullptr, nullptr, File.c_str());
    }
    ReleaseMutex(FTurn.Get());
  }

  const TOwnedHandle FTurn{CreateMutexA(nullptr, FALSE, "win32-system-test-profile")};

  TWin32ProfileStore FStore;
  const std::string FSection = UniqueName("Test");
};

TEST_F(Win32ProfileStoreTest, LandsInTheWindowsFolderAndReadsBack) {
  ASSERT_TRUE(FStore.WriteString(FSection, "Score", "5"));
  EXPECT_EQ(FStore.ReadString(FSection, "Score"), "5");
  // Names compare without regard to case; the key keeps the case it was written with.
  EXPECT_EQ(FStore.ReadString(FSection, "SCORE"), "5");
  ASSERT_TRUE(FStore.WriteString(FSection, "SCORE", "6"));
  EXPECT_EQ(FStore.ReadString(FSection, "score"), "6");

  // On the disk at once, where other launchers read it.
  const std::string File = ReadHostFile(WindowsFolder() + "\\Zelk_Run.ini");
  EXPECT_NE(File.find("[" + FSection + "]"), std::string::npos) << File;
  EXPECT_NE(File.find("Score=6"), std::string::npos) << File;
}

TEST_F(Win32ProfileStoreTest, TellsAMissingKeyFromAnEmptyValue) {
  EXPECT_EQ(FStore.ReadString(FSection, "Absent"), std::nullopt);
  ASSERT_TRUE(FStore.WriteString(FSection, "Empty", ""));
  EXPECT_EQ(FStore.ReadString(FSection, "Empty"), "");
  EXPECT_EQ(FStore.ReadString(FSection, "Absent"), std::nullopt);
  EXPECT_EQ(FStore.ReadString(UniqueName("NoSuchSection"), "Empty"), std::nullopt);
  // A value that happens to read like the default used to tell them apart.
  ASSERT_TRUE(FStore.WriteString(FSection, "Odd", "\x01missing"));
  EXPECT_EQ(FStore.ReadString(FSection, "Odd"), "\x01missing");
}

TEST_F(Win32ProfileStoreTest, ReadsValuesOfEveryLengthTheSystemTakes) {
  // Around the first buffer's size, where a cut value and a whole one look alike, and up to the
  // longest text the system's profile functions take.
  for (const std::size_t Length : {254u, 255u, 256u, 511u, 32766u}) {
    std::string Value(Length, 'x');
    Value.back() = 'y';
    ASSERT_TRUE(FStore.WriteString(FSection, "Long", Value));
    EXPECT_EQ(FStore.ReadString(FSection, "Long"), Value) << Length;
  }
  // Longer text is refused, not lost (nor, under wine, a crash).
  const std::string TooLong(32767, 'z');
  EXPECT_FALSE(FStore.WriteString(FSection, "Long", TooLong));
  EXPECT_FALSE(FStore.WriteString(FSection, TooLong, "1"));
  EXPECT_FALSE(FStore.WriteString(TooLong, "Long", "1"));
  EXPECT_EQ(FStore.ReadString(FSection, "Long").value_or("").size(), 32766u);
  EXPECT_EQ(FStore.ReadString(FSection, TooLong), std::nullopt);
  EXPECT_EQ(FStore.ReadString(TooLong, "Long"), std::nullopt);
}

TEST_F(Win32ProfileStoreTest, RefusesWhatWouldReadBackAsOtherLines) {
  struct TCase {
    std::string Section, Key, Value;
  };
  const std::string S = FSection;
  for (const TCase& Case : {TCase{S, "Key", "a\r\nInjected=1"}, TCase{S, "Key", "a\nInjected=1"},
                            TCase{S, "Key", std::string("a\0b", 3)}, TCase{S, "A=B", "1"},
                            TCase{S, "", "1"}, TCase{S, " ;Note", "1"}, TCase{S, "[X", "1"},
                            TCase{S + "]x", "Key", "1"}, TCase{S + "\nInjected", "Key", "1"}}) {
    EXPECT_FALSE(FStore.WriteString(Case.Section, Case.Key, Case.Value)) << Case.Key;
  }
  EXPECT_EQ(FStore.ReadString(S, "Injected"), std::nullopt);
  EXPECT_EQ(FStore.ReadString(S, "Key"), std::nullopt);
  EXPECT_EQ(FStore.ReadString(S, "A"), std::nullopt);
}

std::string EnvironmentVariable(const char* Name) {
  char Value[MAX_PATH] = {};
  const DWORD Length = GetEnvironmentVariableA(Name, Value, MAX_PATH);
  return Length < MAX_PATH ? std::string(Value, Length) : std::string();
}

// Started by the tests below as a second launcher: writes its keys into the section it is given,
// with the default store or one on the two files it is given.
TEST(Win32ProfileWriterChild, DISABLED_WritesItsKeys) {
  const std::string Section = EnvironmentVariable("WIN32_SYSTEM_TEST_SECTION");
  ASSERT_FALSE(Section.empty());
  const std::string WindowsFolderFile =
      EnvironmentVariable("WIN32_SYSTEM_TEST_WINDOWS_FOLDER_FILE");
  const auto Store =
      WindowsFolderFile.empty()
          ? std::make_unique<TWin32ProfileStore>()
          : std::make_unique<TWin32ProfileStore>(
                WindowsFolderFile, EnvironmentVariable("WIN32_SYSTEM_TEST_USER_COPY"));
  for (int I = 0; I < 1000; ++I) {
    ASSERT_TRUE(Store->WriteString(Section, "B" + std::to_string(I), std::to_string(I)));
  }
}

TEST_F(Win32ProfileStoreTest, TwoLaunchersWritingAtOnceLoseNothing) {
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_SECTION", FSection.c_str());
  TChildProcess Writer(
      "--gtest_also_run_disabled_tests "
      "--gtest_filter=Win32ProfileWriterChild.DISABLED_WritesItsKeys");
  for (int I = 0; I < 1000; ++I) {
    ASSERT_TRUE(FStore.WriteString(FSection, "A" + std::to_string(I), std::to_string(I)));
  }
  ASSERT_EQ(Writer.Wait(), 0u);
  int Missing = 0;
  for (const char* Prefix : {"A", "B"}) {
    for (int I = 0; I < 1000; ++I) {
      if (FStore.ReadString(FSection, Prefix + std::to_string(I)) != std::to_string(I)) ++Missing;
    }
  }
  EXPECT_EQ(Missing, 0);
}

TEST(Win32ProfileStorePathTest, TheUsersCopyIsWhereVirtualizationKeepsIt) {
  struct TCase {
    const char *WindowsFolder, *LocalAppData, *Copy;
  };
  for (const TCase& Case : {
           TCase{"C:\\Windows", "C:\\Users\\Ann\\AppData\\Local",
                 "C:\\Users\\Ann\\AppData\\Local\\VirtualStore\\Windows\\Zelk_Run.ini"},
           // Another drive, the system's own spelling, separators at the end.
           TCase{"D:\\WINNT\\", "C:\\Users\\Ann\\AppData\\Local\\",
                 "C:\\Users\\Ann\\AppData\\Local\\VirtualStore\\WINNT\\Zelk_Run.ini"},
           TCase{"C:\\OS\\Windows", "E:\\Profiles\\Ann",
                 "E:\\Profiles\\Ann\\VirtualStore\\OS\\Windows\\Zelk_Run.ini"},
           // No folder known: no copy.
           TCase{"", "C:\\Users\\Ann\\AppData\\Local", ""},
           TCase{"C:\\Windows", "", ""},
       }) {
    EXPECT_EQ(VirtualStorePath(Case.WindowsFolder, Case.LocalAppData, "Zelk_Run.ini"), Case.Copy)
        << Case.WindowsFolder << " " << Case.LocalAppData;
  }

  // The system's folders, as wine spells them.
  char LocalAppData[MAX_PATH] = {};
  ASSERT_EQ(
      SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, LocalAppData),
      S_OK);
  const TWin32ProfileStore Store;
  EXPECT_EQ(Store.WindowsFolderFile(), WindowsFolder() + "\\Zelk_Run.ini");
  EXPECT_EQ(Store.UserCopyFile(),
            std::string(LocalAppData) + "\\VirtualStore\\windows\\Zelk_Run.ini");
}

// Gives everyone the access of the SDDL rights (nothing else) to a file or folder.
void AllowOnly(const std::string& Path, const std::string& Rights) {
  PSECURITY_DESCRIPTOR Descriptor = nullptr;
  const std::string Text = "D:P(A;;" + Rights + ";;;WD)";
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(Text.c_str(), SDDL_REVISION_1,
                                                                   &Descriptor, nullptr));
  const BOOL Set = SetFileSecurityA(Path.c_str(), DACL_SECURITY_INFORMATION, Descriptor);
  LocalFree(Descriptor);
  ASSERT_TRUE(Set) << Path;
}

// Whether the system refuses this program writing the file (or making it, when it is not there),
// as it refuses a standard user. Wine run as root writes past any permission unless started
// without root's overriding capabilities, as cmake/wine-as-user.sh starts the test programs.
bool WritingRefused(const std::string& File) {
  const bool Existed = GetFileAttributesA(File.c_str()) != INVALID_FILE_ATTRIBUTES;
  const TOwnedHandle Handle(CreateFileA(File.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!Handle.Valid()) return GetLastError() == ERROR_ACCESS_DENIED;
  if (!Existed) DeleteFileA(File.c_str());
  return false;
}

constexpr const char* PermissionsIgnored =
    "this run writes past file permissions (wine as root): start it through "
    "cmake/wine-as-user.sh, as ctest does";

bool Exists(const std::string& Path) {
  return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files of a folder, by name.
std::vector<std::string> FilesIn(const std::string& Folder) {
  std::vector<std::string> Names;
  WIN32_FIND_DATAA Data{};
  const HANDLE Search = FindFirstFileA((Folder + "\\*").c_str(), &Data);
  if (Search == INVALID_HANDLE_VALUE) return Names;
  do {
    if ((Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) Names.push_back(Data.cFileName);
  } while (FindNextFileA(Search, &Data));
  FindClose(Search);
  return Names;
}

// A store on a Windows folder and a local application-data folder of a temporary folder, as
// a standard user meets them; the copy's folders are not there yet.
class Win32RedirectedProfileStoreTest : public ::testing::Test {
 protected:
  Win32RedirectedProfileStoreTest() { CreateDirectoryA(FWindowsFolder.c_str(), nullptr); }
  // What a test took away is given back, so that the folder can go.
  ~Win32RedirectedProfileStoreTest() override {
    for (const std::string& Path : {FWindowsFolder, FWindowsFile, FLocalAppData}) {
      if (Exists(Path)) AllowOnly(Path, "GA");
    }
  }

  // The Windows folder's file with these lines, which this program may read and not write.
  void MakeReadOnlyWindowsFile(const std::string& Content) {
    SetFileAttributesA(FWindowsFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteHostFile(FWindowsFile, Content);
    SetFileAttributesA(FWindowsFile.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(WritingRefused(FWindowsFile)) << PermissionsIgnored;
  }

  // The user's copy with these lines, as a virtualized program or an earlier run left it.
  void MakeCopy(const std::string& Content) {
    for (const std::string& Folder :
         {FLocalAppData, FLocalAppData + "\\VirtualStore", FCopyFolder}) {
      ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr)) << Folder;
    }
    WriteHostFile(FCopy, Content);
  }

  TTempFolder FRoot;
  const std::string FWindowsFolder = FRoot / "Windows";
  const std::string FWindowsFile = FWindowsFolder + "\\Zelk_Run.ini";
  const std::string FLocalAppData = FRoot / "Local";
  const std::string FCopyFolder = FLocalAppData + "\\VirtualStore\\Windows";
  const std::string FCopy = FCopyFolder + "\\Zelk_Run.ini";
  TWin32ProfileStore FStore{FWindowsFile, FCopy};
};

TEST_F(Win32RedirectedProfileStoreTest, AWritableWindowsFolderFileIsWrittenInPlace) {
  WriteHostFile(FWindowsFile, "[Old]\r\nKept=1\r\n");
  ASSERT_TRUE(FStore.WriteString("New", "Score", "5"));
  EXPECT_EQ(FStore.ReadString("New", "Score"), "5");
  EXPECT_EQ(FStore.ReadString("Old", "Kept"), "1");
  EXPECT_NE(ReadHostFile(FWindowsFile).find("Score=5"), std::string::npos);
  EXPECT_FALSE(Exists(FLocalAppData));
}

TEST_F(Win32RedirectedProfileStoreTest, AnUnwritableOneIsCopiedAndTheCopyWinsFromThenOn) {
  const std::string Old = "[Old]\r\nKept=1\r\n";
  ASSERT_NO_FATAL_FAILURE(MakeReadOnlyWindowsFile(Old));
  EXPECT_EQ(FStore.ReadString("Old", "Kept"), "1");

  ASSERT_TRUE(FStore.WriteString("New", "Score", "5"));
  EXPECT_EQ(ReadHostFile(FWindowsFile), Old);
  const std::string Copy = ReadHostFile(FCopy);
  EXPECT_EQ(support::ReadProfileValue(Copy, "Old", "Kept"), "1") << Copy;
  EXPECT_EQ(support::ReadProfileValue(Copy, "New", "Score"), "5") << Copy;
  // Made under another name and moved: nothing but the copy is left.
  EXPECT_EQ(FilesIn(FCopyFolder), std::vector<std::string>{"Zelk_Run.ini"});
  EXPECT_EQ(FStore.ReadString("New", "Score"), "5");
  EXPECT_EQ(FStore.ReadString("Old", "Kept"), "1");

  // What someone else writes into the Windows folder's file later is not read, nor are later
  // writes of this store made there, though it could be written now.
  SetFileAttributesA(FWindowsFile.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(WritePrivateProfileStringA("Old", "Kept", "2", FWindowsFile.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("Old", "Later", "3", FWindowsFile.c_str()));
  EXPECT_EQ(FStore.ReadString("Old", "Kept"), "1");
  EXPECT_EQ(FStore.ReadString("Old", "Later"), std::nullopt);
  ASSERT_TRUE(FStore.WriteString("New", "Score", "6"));
  EXPECT_EQ(TWin32ProfileStore(FWindowsFile, FCopy).ReadString("New", "Score"), "6");
  EXPECT_EQ(ReadHostFile(FWindowsFile).find("Score"), std::string::npos);
}

TEST_F(Win32RedirectedProfileStoreTest, ACopyThatIsThereIsReadAndWrittenBeforeAWritableFile) {
  WriteHostFile(FWindowsFile, "[S]\r\nWhere=Windows folder\r\nOnlyThere=1\r\n");
  ASSERT_NO_FATAL_FAILURE(MakeCopy("[S]\r\nWhere=copy\r\n"));

  EXPECT_EQ(FStore.ReadString("S", "Where"), "copy");
  EXPECT_EQ(FStore.ReadString("S", "OnlyThere"), std::nullopt);
  ASSERT_TRUE(FStore.WriteString("S", "Score", "5"));
  EXPECT_NE(ReadHostFile(FCopy).find("Score=5"), std::string::npos);
  EXPECT_EQ(ReadHostFile(FWindowsFile).find("Score"), std::string::npos);
}

TEST_F(Win32RedirectedProfileStoreTest, NoFileInAnUnwritableWindowsFolderMakesANewCopy) {
  AllowOnly(FWindowsFolder, "GRGX");
  ASSERT_TRUE(WritingRefused(FWindowsFile)) << PermissionsIgnored;

  ASSERT_TRUE(FStore.WriteString("New", "Score", "5"));
  EXPECT_EQ(FStore.ReadString("New", "Score"), "5");
  EXPECT_EQ(support::ReadProfileValue(ReadHostFile(FCopy), "New", "Score"), "5");
  EXPECT_FALSE(Exists(FWindowsFile));
}

TEST_F(Win32RedirectedProfileStoreTest, ACopyThatCannotBeMadeIsAFailedWriteAndNoCopy) {
  struct TCase {
    const char* Name;
    std::string Path;    // what else is denied, the Windows folder's file being read-only
    std::string Rights;  // all that everyone keeps on it
  };
  for (const TCase& Case : {
           // The copy's folders cannot be made.
           TCase{"local folder unwritable", FLocalAppData, "GRGX"},
           // An empty copy would hide the keys of a Windows folder's file that cannot be read
           // (here, in a folder that cannot be entered).
           TCase{"Windows folder's file unreadable", FWindowsFolder, "GR"},
       }) {
    SCOPED_TRACE(Case.Name);
    CreateDirectoryA(FLocalAppData.c_str(), nullptr);
    ASSERT_NO_FATAL_FAILURE(MakeReadOnlyWindowsFile("[Old]\r\nKept=1\r\n"));
    AllowOnly(Case.Path, Case.Rights);

    EXPECT_FALSE(FStore.WriteString("New", "Score", "5"));
    EXPECT_FALSE(Exists(FCopy));
    EXPECT_EQ(FilesIn(FCopyFolder), std::vector<std::string>{});
    AllowOnly(Case.Path, "GA");
    EXPECT_EQ(FStore.ReadString("New", "Score"), std::nullopt);
  }
  EXPECT_EQ(FStore.ReadString("Old", "Kept"), "1");
}

TEST_F(Win32RedirectedProfileStoreTest, AFileOpenElsewhereForAMomentMakesNoCopy) {
  WriteHostFile(FWindowsFile, "[Old]\r\nKept=1\r\n");
  {
    // Others may read it meanwhile, and so could make a copy.
    const TOwnedHandle Held(CreateFileA(FWindowsFile.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(Held.Valid());
    EXPECT_FALSE(FStore.WriteString("New", "Score", "5"));
  }
  EXPECT_FALSE(Exists(FCopy));
  ASSERT_TRUE(FStore.WriteString("New", "Score", "6"));
  EXPECT_NE(ReadHostFile(FWindowsFile).find("Score=6"), std::string::npos);
}

TEST_F(Win32RedirectedProfileStoreTest, TheSizeLimitIsTheCopysOnceItIsThere) {
  // The copy is past the limit; the Windows folder's file is small.
  WriteHostFile(FWindowsFile, "[S]\r\nScore=5\r\n");
  std::string Big = "[S]\r\nScore=5\r\n[Filler]\r\n";
  while (static_cast<std::int64_t>(Big.size()) <= support::MaxProfileFileBytes) {
    Big += "Line=" + std::string(1000, 'x') + "\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(MakeCopy(Big));
  EXPECT_EQ(FStore.ReadString("S", "Score"), std::nullopt);
  EXPECT_FALSE(FStore.WriteString("S", "Score", "6"));
  EXPECT_EQ(ReadHostFile(FCopy), Big);
}

TEST_F(Win32RedirectedProfileStoreTest, TwoLaunchersRedirectingAtOnceLoseNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeReadOnlyWindowsFile("[Old]\r\nKept=1\r\n"));
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_SECTION", "Race");
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_WINDOWS_FOLDER_FILE", FWindowsFile.c_str());
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_USER_COPY", FCopy.c_str());
  TChildProcess Writer(
      "--gtest_also_run_disabled_tests "
      "--gtest_filter=Win32ProfileWriterChild.DISABLED_WritesItsKeys");
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_WINDOWS_FOLDER_FILE", nullptr);
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_USER_COPY", nullptr);
  for (int I = 0; I < 1000; ++I) {
    ASSERT_TRUE(FStore.WriteString("Race", "A" + std::to_string(I), std::to_string(I)));
  }
  ASSERT_EQ(Writer.Wait(), 0u);
  int Missing = 0;
  for (const char* Prefix : {"A", "B"}) {
    for (int I = 0; I < 1000; ++I) {
      if (FStore.ReadString("Race", Prefix + std::to_string(I)) != std::to_string(I)) ++Missing;
    }
  }
  EXPECT_EQ(Missing, 0);
  EXPECT_EQ(FStore.ReadString("Old", "Kept"), "1");
  EXPECT_EQ(FilesIn(FCopyFolder), std::vector<std::string>{"Zelk_Run.ini"});
}

// ---------------------------------------------------------------------------------------------
// Named mutexes

// Runs Work on a thread of its own and waits for its end.
template <typename TWork>
void OnAnotherThread(TWork Work) {
  std::thread Thread(Work);
  Thread.join();
}

TEST(Win32MutexTest, AnotherThreadsOwnershipTimesOutUntilReleased) {
  TWin32MutexFactory Factory;
  const std::string Name = UniqueName("QUORVANTELIXIDTEST");
  auto Mine = Factory.Open(Name);

  const TOwnedHandle Owned(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  const TOwnedHandle Release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  platform::TMutexWait Theirs = platform::TMutexWait::Failed;
  std::thread Owner([&] {
    auto Mutex = Factory.Open(Name);
    Theirs = Mutex->TryWait();
    SetEvent(Owned.Get());
    WaitForSingleObject(Release.Get(), INFINITE);
    Mutex->ReleaseOwnership();
  });
  WaitForSingleObject(Owned.Get(), INFINITE);
  EXPECT_EQ(Theirs, platform::TMutexWait::Obtained);
  EXPECT_EQ(Mine->TryWait(), platform::TMutexWait::TimedOut);
  SetEvent(Release.Get());
  Owner.join();
  EXPECT_EQ(Mine->TryWait(), platform::TMutexWait::Obtained);
}

TEST(Win32MutexTest, TheOwningThreadWaitsAgainAndEachObjectReleasesOnlyItsOwn) {
  TWin32MutexFactory Factory;
  const std::string Name = UniqueName("QUORVANTELIXIDTEST");
  auto First = Factory.Open(Name);
  auto Second = Factory.Open(Name);
  ASSERT_EQ(First->TryWait(), platform::TMutexWait::Obtained);
  EXPECT_EQ(First->TryWait(), platform::TMutexWait::Obtained);
  EXPECT_EQ(Second->TryWait(), platform::TMutexWait::Obtained);

  auto OtherThreadWait = [&] {
    platform::TMutexWait Wait = platform::TMutexWait::Failed;
    OnAnotherThread([&] {
      auto Mutex = Factory.Open(Name);
      Wait = Mutex->TryWait();
      if (Wait == platform::TMutexWait::Obtained) Mutex->ReleaseOwnership();
    });
    return Wait;
  };
  // Releasing an object that owns nothing must not give up what another object holds.
  Second->ReleaseOwnership();
  Second->ReleaseOwnership();
  EXPECT_EQ(OtherThreadWait(), platform::TMutexWait::TimedOut);
  First->ReleaseOwnership();
  EXPECT_EQ(OtherThreadWait(), platform::TMutexWait::TimedOut);
  // Closing gives up every ownership the object still holds.
  First.reset();
  EXPECT_EQ(OtherThreadWait(), platform::TMutexWait::Obtained);
}

TEST(Win32MutexTest, AnOwnerThatEndsUnreleasedLeavesItAbandoned) {
  TWin32MutexFactory Factory;
  const std::string Name = UniqueName("QUORVANTELIXIDTEST");
  std::unique_ptr<platform::TSystemMutex> Ended;
  OnAnotherThread([&] {
    Ended = Factory.Open(Name);
    ASSERT_EQ(Ended->TryWait(), platform::TMutexWait::Obtained);
  });
  auto Mine = Factory.Open(Name);
  EXPECT_EQ(Mine->TryWait(), platform::TMutexWait::Abandoned);
  Mine.reset();
  Ended.reset();  // its thread is gone: its release can no longer do anything
}

TEST(Win32MutexTest, AnEmptyNameIsPrivate) {
  TWin32MutexFactory Factory;
  auto First = Factory.Open("");
  auto Second = Factory.Open("");
  platform::TMutexWait Other = platform::TMutexWait::Failed;
  OnAnotherThread([&] {
    ASSERT_EQ(First->TryWait(), platform::TMutexWait::Obtained);
    Other = Second->TryWait();
  });
  EXPECT_EQ(Other, platform::TMutexWait::Obtained);
}

TEST(Win32MutexTest, ANameOfAnotherKindOfObjectIsRefused) {
  const std::string Name = UniqueName("QUORVANTELIXIDEVENT");
  const TOwnedHandle Event(CreateEventA(nullptr, TRUE, FALSE, Name.c_str()));
  ASSERT_TRUE(Event.Valid());
  TWin32MutexFactory Factory;
  try {
    Factory.Open(Name);
    FAIL() << "no error";
  } catch (const platform::ESystemError& Error) {
    EXPECT_NE(std::string(Error.what()).find(Name), std::string::npos) << Error.what();
    EXPECT_NE(std::string(Error.what()).find("(error 6)"), std::string::npos) << Error.what();
  }
}

// Run only as the other process of the next test: takes the mutex named in the environment,
// says so through an event of the same name with "-owned", and waits to be killed.
TEST(Win32MutexChild, DISABLED_OwnsTheMutexUntilKilled) {
  char Name[256] = {};
  ASSERT_NE(GetEnvironmentVariableA("WIN32_SYSTEM_TEST_MUTEX", Name, sizeof Name), 0u);
  TWin32MutexFactory Factory;
  auto Mutex = Factory.Open(Name);
  ASSERT_EQ(Mutex->TryWait(), platform::TMutexWait::Obtained);
  const TOwnedHandle Owned(
      OpenEventA(EVENT_MODIFY_STATE, FALSE, (std::string(Name) + "-owned").c_str()));
  SetEvent(Owned.Get());
  Sleep(INFINITE);
}

TEST(Win32MutexTest, ProcessesShareNamesAndAKilledOwnerLeavesItAbandoned) {
  const std::string Name = UniqueName("QUORVANTELIXIDPROCESS");
  const TOwnedHandle Owned(CreateEventA(nullptr, TRUE, FALSE, (Name + "-owned").c_str()));
  SetEnvironmentVariableA("WIN32_SYSTEM_TEST_MUTEX", Name.c_str());
  TChildProcess Owner(
      "--gtest_also_run_disabled_tests "
      "--gtest_filter=Win32MutexChild.DISABLED_OwnsTheMutexUntilKilled");
  const HANDLE Either[] = {Owned.Get(), Owner.Process()};
  ASSERT_EQ(WaitForMultipleObjects(2, Either, FALSE, 60000), WAIT_OBJECT_0) << "the child ended";

  TWin32MutexFactory Factory;
  auto Mine = Factory.Open(Name);
  EXPECT_EQ(Mine->TryWait(), platform::TMutexWait::TimedOut);
  EXPECT_EQ(Factory.Open(UniqueName("QUORVANTELIXIDOTHER"))->TryWait(),
            platform::TMutexWait::Obtained);
  Owner.Kill();
  EXPECT_EQ(Mine->TryWait(), platform::TMutexWait::Abandoned);
}

// ---------------------------------------------------------------------------------------------
// Folder changes

std::wstring WideOf(const std::string& Path) { return {Path.begin(), Path.end()}; }

// Whether the watch reports a change within a second.
bool ChangedSoon(TFolderChangeWatch& Watch) {
  for (int Poll = 0; Poll < 50; ++Poll) {
    if (Watch.TakeChanges()) return true;
    Sleep(20);
  }
  return false;
}

// A save counts once it is taken; an editor's companion files do not. (Files of the folder's
// own: wine reports no change below them, which Windows does.)
TEST(Win32FolderChangeWatchTest, SeesTheFolderFilesAndNotTheEditorsCompanions) {
  const TTempFolder Disc;
  WriteHostFile(Disc / "menu.kdm", "[Start]\r\n");
  TFolderChangeWatch Watch(WideOf(Disc.Path()));
  EXPECT_FALSE(Watch.TakeChanges());

  WriteHostFile(Disc / "menu.kdm~", "[Start]\r\n");
  WriteHostFile(Disc / ".menu.kdm.swp", "x");
  EXPECT_FALSE(ChangedSoon(Watch));

  WriteHostFile(Disc / "menu.kdm", "[Start]\r\nMESSAGE \"saved\"\r\n");
  EXPECT_TRUE(ChangedSoon(Watch));
  // Taken: nothing more until the next change.
  Sleep(100);
  while (Watch.TakeChanges()) Sleep(20);
  EXPECT_FALSE(ChangedSoon(Watch));
  DeleteFileA((Disc / "menu.kdm").c_str());
  EXPECT_TRUE(ChangedSoon(Watch));
}

TEST(Win32FolderChangeWatchTest, RefusesWhatIsNoFolder) {
  const TTempFolder Disc;
  EXPECT_THROW(TFolderChangeWatch(WideOf(Disc / "missing")), platform::ESystemError);
}

// ---------------------------------------------------------------------------------------------
// Drives

TEST(Win32DrivesTest, KindsOfWinesDrives) {
  TWin32FileSystem Files;
  EXPECT_EQ(Files.DriveKind('C'), platform::TDriveKind::Fixed);
  EXPECT_EQ(Files.DriveKind('c'), platform::TDriveKind::Fixed);
  // The drive this program is on.
  char Program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, Program, MAX_PATH), 2u);
  ASSERT_EQ(Program[1], ':') << Program;
  EXPECT_NE(Files.DriveKind(Program[0]), platform::TDriveKind::None) << Program;
  const DWORD Drives = GetLogicalDrives();
  for (char Letter = 'A'; Letter <= 'Z'; ++Letter) {
    if ((Drives & (DWORD{1} << (Letter - 'A'))) == 0) {
      EXPECT_EQ(Files.DriveKind(Letter), platform::TDriveKind::None) << Letter;
    }
  }
  for (const char NoLetter : {'@', '[', '1', '\\', '\0'}) {
    EXPECT_EQ(Files.DriveKind(NoLetter), platform::TDriveKind::None) << static_cast<int>(NoLetter);
  }
}

// A disc folder tried as an inserted disc: its drive, which the system calls fixed, counts as a
// CD-ROM drive while it shows a folder; the other drives stay what the system says.
TEST(Win32DrivesTest, TheDiscDriveCountsAsACdRomDrive) {
  const TWin32FileSystem Plain;
  const TWin32FileSystem Files('C');
  EXPECT_EQ(Files.DriveKind('C'), platform::TDriveKind::CdRom);
  EXPECT_EQ(Files.DriveKind('c'), platform::TDriveKind::CdRom);
  const DWORD Drives = GetLogicalDrives();
  for (char Letter = 'A'; Letter <= 'Z'; ++Letter) {
    if (Letter == 'C') continue;
    EXPECT_EQ(Files.DriveKind(Letter), Plain.DriveKind(Letter)) << Letter;
  }
  // Once the drive has gone, it is gone for the launcher too.
  for (char Letter = 'Z'; Letter > 'C'; --Letter) {
    if ((Drives & (DWORD{1} << (Letter - 'A'))) != 0) continue;
    EXPECT_EQ(TWin32FileSystem(Letter).DriveKind(Letter), platform::TDriveKind::None) << Letter;
    break;
  }
}

TEST(Win32DrivesTest, SilencingKeepsTheOtherErrorModeFlagsAndRestoresTheWholeMode) {
  const UINT Before = GetErrorMode();
  SetErrorMode(SEM_NOGPFAULTERRORBOX);
  TWin32FileSystem Files;
  const std::uint32_t Previous = Files.SilenceDriveErrors();
  EXPECT_EQ(Previous, UINT{SEM_NOGPFAULTERRORBOX});
  EXPECT_EQ(GetErrorMode(), UINT{SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS});
  Files.RestoreDriveErrors(Previous);
  EXPECT_EQ(GetErrorMode(), UINT{SEM_NOGPFAULTERRORBOX});
  SetErrorMode(Before);
}

// ---------------------------------------------------------------------------------------------
// Files and folders

class Win32FileSystemTest : public ::testing::Test {
 protected:
  Win32FileSystemTest() {
    WriteHostFile(FFolder / "a.txt", "alpha");
    WriteHostFile(FFolder / "B.DAT", std::string("b\0\r\n\x1A\xFF", 6));
    CreateDirectoryA((FFolder / "Sub").c_str(), nullptr);
    WriteHostFile(FFolder / "Sub\\c.txt", "c");
  }

  TTempFolder FFolder;
  TWin32FileSystem FFiles;
};

TEST_F(Win32FileSystemTest, FindsEveryEntryButTheDotFolders) {
  std::vector<std::string> Names;
  for (const platform::TFileEntry& Entry : FFiles.Find(FFolder / "*.*")) {
    Names.push_back(Entry.Name + (Entry.Directory ? "\\" : ""));
  }
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"B.DAT", "Sub\\", "a.txt"}));

  const auto Texts = FFiles.Find(FFolder / "*.TXT");
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].Name, "a.txt");
  const auto One = FFiles.Find(FFolder / "sub");
  ASSERT_EQ(One.size(), 1u);
  EXPECT_EQ(One[0].Name, "Sub");
  EXPECT_TRUE(One[0].Directory);

  EXPECT_TRUE(FFiles.Find(FFolder / "Missing\\*.*").empty());
  EXPECT_TRUE(FFiles.Find(FFolder / "Sub\\").empty());
  EXPECT_TRUE(FFiles.Find("").empty());
  EXPECT_TRUE(FFiles.Find(FFolder / std::string("a.txt\0x", 7)).empty());
}

TEST_F(Win32FileSystemTest, FileExistsOnlyForFiles) {
  EXPECT_TRUE(FFiles.FileExists(FFolder / "a.txt"));
  EXPECT_TRUE(FFiles.FileExists(FFolder / "A.TXT"));
  EXPECT_TRUE(FFiles.FileExists(FFolder / "Sub\\..\\a.txt"));
  EXPECT_FALSE(FFiles.FileExists(FFolder / "Sub"));
  EXPECT_FALSE(FFiles.FileExists(FFolder / "missing.txt"));
  EXPECT_FALSE(FFiles.FileExists(FFolder / "*.txt"));
  EXPECT_FALSE(FFiles.FileExists(FFolder / "a.tx?"));
  EXPECT_FALSE(FFiles.FileExists(""));
  // The system would read the name only up to the NUL: a.txt is not what it names.
  EXPECT_FALSE(FFiles.FileExists(FFolder / std::string("a.txt\0.exe", 10)));
}

TEST_F(Win32FileSystemTest, ReadsWholeFilesAndNamesTheOnesItCannot) {
  EXPECT_EQ(FFiles.ReadFile(FFolder / "a.txt"), "alpha");
  EXPECT_EQ(FFiles.ReadFile(FFolder / "b.dat"), std::string("b\0\r\n\x1A\xFF", 6));
  WriteHostFile(FFolder / "empty", "");
  EXPECT_EQ(FFiles.ReadFile(FFolder / "empty"), "");
  for (const std::string& Path :
       {FFolder / "missing.txt", FFolder / "Sub", std::string("NUL"), std::string("CON")}) {
    try {
      FFiles.ReadFile(Path);
      ADD_FAILURE() << Path << " was read";
    } catch (const platform::EFileError& Error) {
      EXPECT_EQ(std::string(Error.what()), "Cannot open file \"" + Path + "\"");
    }
  }
}

TEST_F(Win32FileSystemTest, OpenedFilesReadAndSeekAndKeepWritersOut) {
  auto File = FFiles.OpenRead(FFolder / "a.txt");
  EXPECT_EQ(File->Size(), 5);
  char Buffer[8] = {};
  EXPECT_EQ(File->Read(Buffer, 3), 3u);
  EXPECT_EQ(std::string(Buffer, 3), "alp");
  EXPECT_EQ(File->Position(), 3);
  EXPECT_EQ(File->Read(Buffer, 8), 2u);
  EXPECT_EQ(std::string(Buffer, 2), "ha");
  EXPECT_EQ(File->Read(Buffer, 8), 0u);
  File->Seek(1);
  EXPECT_EQ(File->Read(Buffer, 2), 2u);
  EXPECT_EQ(std::string(Buffer, 2), "lp");
  File->Seek(5);
  EXPECT_EQ(File->Read(Buffer, 1), 0u);
  EXPECT_THROW(File->Seek(6), platform::EFileError);
  EXPECT_THROW(File->Seek(-1), platform::EFileError);

  // Other readers are welcome; writers are not.
  EXPECT_EQ(FFiles.ReadFile(FFolder / "a.txt"), "alpha");
  const TOwnedHandle Writer(CreateFileA((FFolder / "a.txt").c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
  EXPECT_FALSE(Writer.Valid());

  EXPECT_THROW(FFiles.OpenRead(FFolder / "missing.txt"), platform::EFileError);
  EXPECT_THROW(FFiles.OpenRead(FFolder / "Sub"), platform::EFileError);
}

TEST_F(Win32FileSystemTest, PositionsBeyondFourGibibytes) {
  // A sparse file: the size costs no disk space.
  constexpr std::int64_t Size = std::int64_t{5} * 1024 * 1024 * 1024;
  {
    const TOwnedHandle File(CreateFileA((FFolder / "big.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(File.Valid());
    LARGE_INTEGER Where{};
    Where.QuadPart = Size - 4;
    ASSERT_TRUE(SetFilePointerEx(File.Get(), Where, nullptr, FILE_BEGIN));
    DWORD Written = 0;
    ASSERT_TRUE(WriteFile(File.Get(), "tail", 4, &Written, nullptr));
  }
  auto File = FFiles.OpenRead(FFolder / "big.bin");
  EXPECT_EQ(File->Size(), Size);
  File->Seek(Size - 4);
  char Buffer[8] = {};
  EXPECT_EQ(File->Read(Buffer, 8), 4u);
  EXPECT_EQ(std::string(Buffer, 4), "tail");
  EXPECT_EQ(File->Position(), Size);
  // Too large to be read whole.
  EXPECT_THROW(FFiles.ReadFile(FFolder / "big.bin"), platform::EFileError);
}

TEST_F(Win32FileSystemTest, FolderKeysTellFoldersApartWhateverTheSpelling) {
  const auto Sub = FFiles.FolderKey(FFolder / "Sub");
  ASSERT_TRUE(Sub.has_value());
  EXPECT_EQ(FFiles.FolderKey(FFolder / "SUB\\"), Sub);
  EXPECT_EQ(FFiles.FolderKey(FFolder / "Sub\\..\\Sub\\."), Sub);
  const auto Parent = FFiles.FolderKey(FFolder.Path());
  ASSERT_TRUE(Parent.has_value());
  EXPECT_NE(Parent, Sub);
  EXPECT_EQ(Parent->Volume, Sub->Volume);
  EXPECT_TRUE(FFiles.FolderKey("C:\\").has_value());
  EXPECT_EQ(FFiles.FolderKey(FFolder / "a.txt"), std::nullopt);
  EXPECT_EQ(FFiles.FolderKey(FFolder / "Missing"), std::nullopt);
  EXPECT_EQ(FFiles.FolderKey(""), std::nullopt);
}

TEST_F(Win32FileSystemTest, TheCurrentDirectoryChangesOnlyToAFolderThatExists) {
  const std::string Before = FFiles.CurrentDirectory();
  ASSERT_FALSE(Before.empty());
  ASSERT_TRUE(FFiles.SetCurrentDirectory(FFolder / "Sub"));
  EXPECT_EQ(FFiles.CurrentDirectory(), FFolder / "Sub");
  EXPECT_TRUE(FFiles.FileExists("c.txt"));  // relative paths start there
  EXPECT_FALSE(FFiles.SetCurrentDirectory(FFolder / "Missing"));
  EXPECT_FALSE(FFiles.SetCurrentDirectory(FFolder / "a.txt"));
  EXPECT_FALSE(FFiles.SetCurrentDirectory(""));
  EXPECT_EQ(FFiles.CurrentDirectory(), FFolder / "Sub");
  ASSERT_TRUE(FFiles.SetCurrentDirectory(Before));
}

// ---------------------------------------------------------------------------------------------
// The shell

TEST(Win32ShellTest, SpecialFoldersAreTheSystemsFolders) {
  TWin32Shell Shell;
  EXPECT_EQ(Shell.SpecialFolder(0), WindowsFolder());
  // The folders the launcher asks for, and the ones the system answers itself.
  for (const int Id : {0, 1, 2, 7, 8, 11, 14, 15}) {
    const std::string Folder = Shell.SpecialFolder(static_cast<std::uint8_t>(Id));
    const DWORD Attributes = GetFileAttributesA(Folder.c_str());
    EXPECT_TRUE(Attributes != INVALID_FILE_ATTRIBUTES &&
                (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        << Id << ": " << Folder;
  }
  EXPECT_EQ(Shell.SpecialFolder(16), "");
  EXPECT_EQ(Shell.SpecialFolder(255), "");
}

TEST(Win32ShellTest, OpeningAMissingFileFails) {
  TWin32Shell Shell;
  platform::TShellRequest Request;
  Request.File = "C:\\no such folder\\no such program.exe";
  EXPECT_LE(Shell.Open(Request), 32);
  Request.Verb.clear();
  Request.Directory = "C:\\";
  Request.Show = platform::TShowMode::Hidden;
  EXPECT_LE(Shell.Open(Request), 32);
}

class Win32ShortcutTest : public ::testing::Test {
 protected:
  Win32ShortcutTest() { WriteHostFile(FTarget, "program"); }

  // A shortcut made by the shell's own link object.
  void SaveShortcut(const std::string& Path) {
    TComPointer<IShellLinkA> Link;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IShellLinkA, Link.ReceiveVoid()));
    ASSERT_HRESULT_SUCCEEDED(Link->SetPath(FTarget.c_str()));
    ASSERT_HRESULT_SUCCEEDED(Link->SetArguments(FArguments.c_str()));
    ASSERT_HRESULT_SUCCEEDED(Link->SetWorkingDirectory(FFolder.Path().c_str()));
    TComPointer<IPersistFile> Persist;
    ASSERT_HRESULT_SUCCEEDED(Link->QueryInterface(IID_IPersistFile, Persist.ReceiveVoid()));
    const std::wstring Wide(Path.begin(), Path.end());
    ASSERT_HRESULT_SUCCEEDED(Persist->Save(Wide.c_str(), TRUE));
  }

  static std::string LongPath(const std::string& Path) {
    char Buffer[MAX_PATH] = {};
    const DWORD Length = GetLongPathNameA(Path.c_str(), Buffer, MAX_PATH);
    return Length == 0 ? Path : std::string(Buffer, Length);
  }

  TComApartment FCom;
  TTempFolder FFolder;
  const std::string FTarget = FFolder / "Long Program Name.exe";
  const std::string FArguments = "/x \"a b\" !!launcher drive!!";
  TWin32Shell FShell;
};

TEST_F(Win32ShortcutTest, ReadsBackWhatTheShellSaved) {
  const std::string Link = FFolder / "Program.lnk";
  SaveShortcut(Link);
  for (const bool Resolve : {false, true}) {
    const auto Shortcut = FShell.ReadShortcut(Link, Resolve);
    ASSERT_TRUE(Shortcut.has_value()) << Resolve;
    EXPECT_EQ(_stricmp(LongPath(Shortcut->Target).c_str(), FTarget.c_str()), 0) << Shortcut->Target;
    EXPECT_EQ(Shortcut->Arguments, FArguments);
    EXPECT_EQ(Shortcut->WorkingDirectory, FFolder.Path());
  }
}

TEST_F(Win32ShortcutTest, ResolvingFailsWhenTheTargetIsGone) {
  const std::string Link = FFolder / "Program.lnk";
  SaveShortcut(Link);
  const std::string Saved = ReadHostFile(Link);
  ASSERT_TRUE(DeleteFileA(FTarget.c_str()));
  EXPECT_EQ(FShell.ReadShortcut(Link, true), std::nullopt);
  // Unresolved, the stored target is still read; and the link file is left as it was.
  const auto Shortcut = FShell.ReadShortcut(Link, false);
  ASSERT_TRUE(Shortcut.has_value());
  EXPECT_NE(Shortcut->Target, "");
  EXPECT_EQ(ReadHostFile(Link), Saved);
}

TEST_F(Win32ShortcutTest, AnythingButAShortcutReadsAsNothing) {
  const std::string Link = FFolder / "Program.lnk";
  SaveShortcut(Link);
  const std::string Saved = ReadHostFile(Link);
  WriteHostFile(FFolder / "garbage.lnk", "this is not a shell link at all");
  WriteHostFile(FFolder / "cut.lnk", Saved.substr(0, 40));
  WriteHostFile(FFolder / "empty.lnk", "");
  for (const std::string& Path :
       {FFolder / "garbage.lnk", FFolder / "cut.lnk", FFolder / "empty.lnk",
        FFolder / "missing.lnk", FFolder.Path(), std::string()}) {
    EXPECT_EQ(FShell.ReadShortcut(Path, false), std::nullopt) << Path;
    EXPECT_EQ(FShell.ReadShortcut(Path, true), std::nullopt) << Path;
  }
}

TEST_F(Win32ShortcutTest, AThreadWithoutComReadsNothingAndSurvives) {
  const std::string Link = FFolder / "Program.lnk";
  SaveShortcut(Link);
  bool Read = true;
  OnAnotherThread([&] { Read = FShell.ReadShortcut(Link, false).has_value(); });
  EXPECT_FALSE(Read);
}

// ---------------------------------------------------------------------------------------------
// Wave playback

// A RIFF wave image: the header, then the chunks as given.
std::vector<std::uint8_t> Riff(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Chunks,
    std::optional<std::uint32_t> RiffSize = std::nullopt) {
  std::vector<std::uint8_t> Body{'W', 'A', 'V', 'E'};
  auto Put32 = [](std::vector<std::uint8_t>& To, std::uint32_t Value) {
    for (int I = 0; I < 4; ++I) To.push_back(static_cast<std::uint8_t>(Value >> (8 * I)));
  };
  for (const auto& [Id, Data] : Chunks) {
    Body.insert(Body.end(), Id.begin(), Id.end());
    Put32(Body, static_cast<std::uint32_t>(Data.size()));
    Body.insert(Body.end(), Data.begin(), Data.end());
    if (Data.size() % 2 != 0) Body.push_back(0);
  }
  std::vector<std::uint8_t> Image{'R', 'I', 'F', 'F'};
  Put32(Image, RiffSize.value_or(static_cast<std::uint32_t>(Body.size())));
  Image.insert(Image.end(), Body.begin(), Body.end());
  return Image;
}

// 8-bit mono PCM at 8000 samples a second.
const std::vector<std::uint8_t> PcmFormat{1,    0,    1, 0, 0x40, 0x1F, 0, 0,
                                          0x40, 0x1F, 0, 0, 1,    0,    8, 0};

std::uint32_t Little32(const std::vector<std::uint8_t>& Image, std::size_t Offset) {
  std::uint32_t Value = 0;
  std::memcpy(&Value, Image.data() + Offset, 4);
  return Value;
}

TEST(Win32WaveImageTest, AWholeWaveIsCopiedUnchanged) {
  const auto Wave = Riff({{"fmt ", PcmFormat},
                          {"LIST", std::vector<std::uint8_t>(5, 'i')},  // odd: a pad byte follows
                          {"data", std::vector<std::uint8_t>(400, 0x80)}});
  EXPECT_EQ(BoundedWaveCopy(Wave), Wave);
}

TEST(Win32WaveImageTest, SizesBeyondTheImageAreCutToIt) {
  // The samples of a cut-short file: the data chunk claims more than is there.
  auto Cut = Riff({{"fmt ", PcmFormat}, {"data", std::vector<std::uint8_t>(400, 0x80)}});
  Cut.resize(Cut.size() - 100);
  const auto Copy = BoundedWaveCopy(Cut);
  ASSERT_TRUE(Copy.has_value());
  ASSERT_EQ(Copy->size(), Cut.size());
  EXPECT_EQ(Little32(*Copy, 4), Copy->size() - 8);
  EXPECT_EQ(Little32(*Copy, 40), 300u);  // the data chunk's size
  // A RIFF size far beyond the image.
  const auto Claims = Riff({{"fmt ", PcmFormat}, {"data", {1, 2, 3, 4}}}, 0xFFFFFFF0u);
  const auto Bounded = BoundedWaveCopy(Claims);
  ASSERT_TRUE(Bounded.has_value());
  EXPECT_EQ(Little32(*Bounded, 4), Claims.size() - 8);
}

TEST(Win32WaveImageTest, ImagesThePlayerWouldSearchPastTheEndAreRefused) {
  auto ExtensibleFormat = PcmFormat;
  ExtensibleFormat[0] = 0xFE;  // a format with extra bytes ...
  ExtensibleFormat[1] = 0xFF;
  ExtensibleFormat.insert(ExtensibleFormat.end(), {22, 0});  // ... 22 of them, not there
  const std::vector<std::uint8_t> Samples(16, 0x80);
  const std::vector<std::vector<std::uint8_t>> Refused{
      {},
      {'R', 'I', 'F', 'F'},
      std::vector<std::uint8_t>(64, 0),
      Riff({{"fmt ", PcmFormat}}),                        // no samples
      Riff({{"data", Samples}}),                          // no format
      Riff({{"data", Samples}, {"fmt ", PcmFormat}}),     // the samples before the format
      Riff({{"fmt ", {1, 0, 1, 0}}, {"data", Samples}}),  // a format cut short
      Riff({{"fmt ", ExtensibleFormat}, {"data", Samples}}),
      Riff({{"fmt ", PcmFormat}, {"data", Samples}}, 20),  // the RIFF ends inside the format
  };
  for (std::size_t I = 0; I < Refused.size(); ++I) {
    EXPECT_EQ(BoundedWaveCopy(Refused[I]), std::nullopt) << I;
  }
}

TEST(Win32SoundPlayerTest, PlaysStopsAndShrugsOffWhatItCannotPlay) {
  // wine in a test run usually has no sound device: playing is then silence, never an error.
  const auto Wave = Riff({{"fmt ", PcmFormat}, {"data", std::vector<std::uint8_t>(8000, 0x80)}});
  const std::vector<std::uint8_t> Garbage(1000, 0xA5);
  auto Player = std::make_unique<TWin32SoundPlayer>();
  std::vector<std::uint8_t> Image = Wave;
  Player->Play(Image);
  // The player plays its own copy: the caller's image may go at once.
  Image.assign(Image.size(), 0);
  Image.clear();
  Player->Play(Wave);
  Player->Play(Garbage);
  Player->Play({});
  Player->Stop();
  Player->Stop();
  Player->Play(Wave);
  Player.reset();  // stops what plays before the copy goes
}

// The most memory the process has held, in bytes.
std::int64_t PeakMemory() {
  PROCESS_MEMORY_COUNTERS Counters{};
  Counters.cb = sizeof(Counters);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof(Counters))) return 0;
  return static_cast<std::int64_t>(Counters.PeakWorkingSetSize);
}

TEST(Win32SoundPlayerTest, WavesOfAnyRateAndLengthTakeBoundedMemory) {
  // 8-bit mono claiming 1 Hz (2000 s from 2 KB), 4 GHz, and 4 GB of samples in a small file.
  auto OneHertz = PcmFormat;
  OneHertz[4] = OneHertz[8] = 1;  // the rate and the bytes a second
  OneHertz[5] = OneHertz[9] = 0;
  auto FourGigahertz = PcmFormat;
  for (std::size_t I = 4; I < 12; ++I) FourGigahertz[I] = 0xFF;
  auto ClaimsGigabytes =
      Riff({{"fmt ", PcmFormat}, {"data", std::vector<std::uint8_t>(2000, 0xC0)}});
  for (std::size_t I = 40; I < 44; ++I) ClaimsGigabytes[I] = 0xFF;
  const std::vector<std::vector<std::uint8_t>> Waves{
      Riff({{"fmt ", OneHertz}, {"data", std::vector<std::uint8_t>(2000, 0xC0)}}),
      Riff({{"fmt ", OneHertz}, {"data", std::vector<std::uint8_t>(4000, 0xC0)}}),
      Riff({{"fmt ", FourGigahertz}, {"data", std::vector<std::uint8_t>(2000, 0xC0)}}),
      ClaimsGigabytes,
  };
  TWin32SoundPlayer Player;
  const std::int64_t Before = PeakMemory();
  for (const auto& Wave : Waves) {
    Player.Play(Wave);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  Player.Stop();
  EXPECT_LT(PeakMemory() - Before, std::int64_t{32} << 20);
}

}  // namespace
}  // namespace launcher::backends::win32::testing
