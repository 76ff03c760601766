// The programs that go on a disc, read as Windows reads them: a 32-bit program without debug
// information, with the manifest that keeps it from elevation and virtualization and says which
// systems and which scaling it expects, and the version that Explorer shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks finished executables from the outside, without relying on how they were built. Each
// TDiscProgram row is the parameter of three tests: one parses the raw bytes of the PE headers,
// one searches the embedded manifest as text, and one queries the version resource through the
// system's version functions. The reading helpers return zeros or empty strings when something is
// absent, so a missing part surfaces as a failed expectation. A separate test runs the Launcher
// itself and compares what arrives through a pipe.
struct TDiscProgram {
  const char* Path;  // relative to the tests' folder
  // Serves both as the suffix of the test's name, which limits it to letters, digits and
  // underscores, and as the stem of the expected OriginalFilename.
  const char* Name;
  const char* Description;
};

std::string WindowsPath(std::string Path) {
  for (char& Character : Path) {
    if (Character == '/') Character = '\\';
  }
  return Path;
}

// A file that cannot be opened gives an empty vector, which the size check in the header test
// catches.
std::vector<char> ReadBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

template <typename T>
T At(const std::vector<char>& Bytes, std::size_t Offset) {
  // A read that would pass the end yields zero instead. Copying with memcpy allows offsets that
  // are not aligned for T.
  T Value{};
  if (Offset + sizeof(T) <= Bytes.size()) std::memcpy(&Value, Bytes.data() + Offset, sizeof(T));
  return Value;
}

// The names of the file's sections, from its headers.
std::vector<std::string> SectionNames(const std::vector<char>& Bytes) {
  // The DOS header keeps the offset of the PE signature at 0x3C. The signature takes 4 bytes and
  // the file header 20, so the optional header starts at Header + 24 and the section table follows
  // it, 40 bytes per entry.
  const auto Header = At<std::uint32_t>(Bytes, 0x3C);
  const auto Count = At<std::uint16_t>(Bytes, Header + 6);
  const auto OptionalSize = At<std::uint16_t>(Bytes, Header + 20);
  std::vector<std::string> Names;
  for (std::size_t Index = 0; Index < Count; ++Index) {
    const std::size_t Entry = Header + 24 + OptionalSize + Index * 40;
    if (Entry + 8 > Bytes.size()) break;
    // A section name fills up to 8 bytes and has no terminator when it uses all of them, hence the
    // bounded length.
    Names.emplace_back(Bytes.data() + Entry, strnlen(Bytes.data() + Entry, 8));
  }
  return Names;
}

std::string Manifest(const std::string& Path) {
  // Mapped as data only: no code of the program runs.
  const HMODULE Module = LoadLibraryExA(Path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (Module == nullptr) return {};
  std::string Text;
  // Type 24 is RT_MANIFEST, and 1 is the identifier an executable's own manifest has.
  if (const HRSRC Resource = FindResourceA(Module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    const HGLOBAL Loaded = LoadResource(Module, Resource);
    const auto* Data = static_cast<const char*>(LockResource(Loaded));
    // The copy must be made before FreeLibrary, because Data points into the mapped file.
    if (Data != nullptr) Text.assign(Data, SizeofResource(Module, Resource));
  }
  FreeLibrary(Module);
  return Text;
}

std::string VersionText(const std::vector<char>& Version, const char* Name) {
  void* Value = nullptr;
  UINT Length = 0;
  // 040904B0 selects the string table for US English (0409) in Unicode (04B0).
  const std::string Query = std::string("\\StringFileInfo\\040904B0\\") + Name;
  if (!VerQueryValueA(Version.data(), Query.c_str(), &Value, &Length) || Length == 0) return {};
  // Length counts the terminating null, which is dropped; the check for 0 above keeps the
  // subtraction from wrapping.
  return std::string(static_cast<const char*>(Value), Length - 1);
}

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const TDiscProgram& Program, std::ostream* Out) { *Out << Program.Name; }

class DiscProgramTest : public ::testing::TestWithParam<TDiscProgram> {};

TEST_P(DiscProgramTest, IsA32BitProgramWithoutDebugInformation) {
  const std::vector<char> Bytes = ReadBytes(WindowsPath(GetParam().Path));
  ASSERT_GT(Bytes.size(), 1024u) << GetParam().Path;
  const auto Header = At<std::uint32_t>(Bytes, 0x3C);
  // The bytes 'P', 'E', 0, 0 read as a little-endian number.
  ASSERT_EQ(At<std::uint32_t>(Bytes, Header), 0x00004550u) << "no PE signature";
  EXPECT_EQ(At<std::uint16_t>(Bytes, Header + 4), IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(At<std::uint16_t>(Bytes, Header + 24), IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(At<std::uint16_t>(Bytes, Header + 24 + 68), IMAGE_SUBSYSTEM_WINDOWS_GUI);
  for (const std::string& Section : SectionNames(Bytes)) {
    // rfind with position 0 matches only at the start, so this rejects every name that begins with
    // .debug.
    EXPECT_NE(Section.rfind(".debug", 0), 0u) << Section;
  }
}

TEST_P(DiscProgramTest, ItsManifestRunsItAsInvokedOnEveryWindowsSince7UnawareOfDpi) {
  const std::string Text = Manifest(WindowsPath(GetParam().Path));
  ASSERT_FALSE(Text.empty()) << "no manifest in " << GetParam().Path;
  for (const char* Setting :
       {"level=\"asInvoker\"", "uiAccess=\"false\"",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
        ">false</dpiAware>", ">unaware</dpiAwareness>", "processorArchitecture=\"x86\""}) {
    // A plain substring search: the manifest must spell each setting exactly like this, quotes
    // included.
    EXPECT_NE(Text.find(Setting), std::string::npos) << Setting;
  }
}

TEST_P(DiscProgramTest, ExplorerShowsItsNameDescriptionAndTheProjectsVersion) {
  const std::string Path = WindowsPath(GetParam().Path);
  DWORD Ignored = 0;
  const DWORD Size = GetFileVersionInfoSizeA(Path.c_str(), &Ignored);
  ASSERT_GT(Size, 0u) << "no version resource in " << Path;
  std::vector<char> Version(Size);
  ASSERT_TRUE(GetFileVersionInfoA(Path.c_str(), 0, Size, Version.data()));
  EXPECT_EQ(VersionText(Version, "FileDescription"), GetParam().Description);
  EXPECT_EQ(VersionText(Version, "ProductName"), "Disc launcher");
  EXPECT_EQ(VersionText(Version, "OriginalFilename"), std::string(GetParam().Name) + ".exe");
  EXPECT_EQ(VersionText(Version, "FileVersion"), PROJECT_VERSION);
  EXPECT_EQ(VersionText(Version, "ProductVersion"), PROJECT_VERSION);

  void* Value = nullptr;
  UINT Length = 0;
  ASSERT_TRUE(VerQueryValueA(Version.data(), "\\", &Value, &Length));
  const auto* Fixed = static_cast<const VS_FIXEDFILEINFO*>(Value);
  // Each half holds two 16-bit parts: 0x00010002 and 0x00030000 give "1.2.3". The fourth part is
  // left out.
  const std::string Numbers = std::to_string(HIWORD(Fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(Fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(Fixed->dwFileVersionLS));
  EXPECT_EQ(Numbers, PROJECT_VERSION);
  EXPECT_EQ(Fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// Started with its standard output a pipe, as a build script would, the Launcher writes its
// version there and ends at once.
TEST(LauncherVersion, GoesToTheStandardOutputItWasGiven) {
  SECURITY_ATTRIBUTES Inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE Read = nullptr;
  HANDLE Write = nullptr;
  ASSERT_TRUE(CreatePipe(&Read, &Write, &Inherited, 0));
  // CreatePipe made both ends inheritable; the child needs only the writing one.
  SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA Startup{};
  Startup.cb = sizeof(Startup);
  Startup.dwFlags = STARTF_USESTDHANDLES;
  Startup.hStdOutput = Write;
  Startup.hStdError = Write;
  Startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION Process{};
  // The quotes keep a path with spaces together as the program's name, since no separate
  // application name is passed.
  std::string CommandLine = "\"" + WindowsPath(LAUNCHER_PROGRAM) + "\" --version";
  ASSERT_TRUE(CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &Startup, &Process));
  // While this copy of the writing end stays open, ReadFile would never report the end of the
  // output.
  CloseHandle(Write);
  std::string Output;
  char Buffer[256];
  DWORD Count = 0;
  // Reading comes before waiting for the process, as a child that filled the pipe would otherwise
  // block and never exit.
  while (ReadFile(Read, Buffer, sizeof(Buffer), &Count, nullptr) && Count > 0) {
    Output.append(Buffer, Count);
  }
  CloseHandle(Read);
  ASSERT_EQ(WaitForSingleObject(Process.hProcess, 20000), WAIT_OBJECT_0);
  // Starts as a failure, so an exit code that could not be fetched does not pass for success.
  DWORD ExitCode = 1;
  GetExitCodeProcess(Process.hProcess, &ExitCode);
  CloseHandle(Process.hThread);
  CloseHandle(Process.hProcess);
  EXPECT_EQ(ExitCode, 0u);
  EXPECT_EQ(Output, std::string("Launcher ") + PROJECT_VERSION + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(, DiscProgramTest,
                         ::testing::Values(TDiscProgram{LAUNCHER_PROGRAM, "Launcher", "Disc menu"},
                                           TDiscProgram{INDEX_OPENER_PROGRAM, "indexopener",
                                                        "Opens the disc's start page"}),
                         [](const ::testing::TestParamInfo<TDiscProgram>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
