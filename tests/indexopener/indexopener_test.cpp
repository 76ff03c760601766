#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace launcher::indexopener {
namespace {

namespace fs = std::filesystem;

// A temp folder with a disc folder (its name full of shell syntax, so that any shell between
// the program and xdg-open would show), a folder holding a stub xdg-open that records its
// arguments one a line, and an empty folder for a PATH without any xdg-open.
class TIndexOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Template = (fs::temp_directory_path() / "indexopener_XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    FTemp = fs::canonical(Template);
    FDisc = FTemp / "my disc; $(touch x) & 'q'";
    FRecord = FTemp / "record";
    fs::create_directories(FDisc);
    fs::create_directories(FTemp / "bin");
    fs::create_directories(FTemp / "empty");
    const fs::path Stub = FTemp / "bin" / "xdg-open";
    // Written whole, then renamed, so that a reader never sees half a record.
    std::ofstream(Stub) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << FRecord.string()
                        << ".part' && mv '" << FRecord.string() << ".part' '" << FRecord.string()
                        << "'\n";
    fs::permissions(Stub, fs::perms::owner_all);
  }
  void TearDown() override {
    std::error_code Error;
    fs::remove_all(FTemp, Error);
  }

  static void Touch(const fs::path& Path) { std::ofstream(Path) << "<html></html>\n"; }

  // PATH with the stub first; the system folders serve the stub's own commands.
  std::string StubPath() const { return (FTemp / "bin").string() + ":/usr/bin:/bin"; }

  // Runs Program in Folder with the given PATH and arguments; its exit status, or -1 when it
  // did not exit normally.
  static int Run(const fs::path& Program, const fs::path& Folder, const std::string& PathValue,
                 std::vector<std::string> Arguments = {}) {
    std::string ProgramText = Program.string();
    std::vector<char*> Argv = {ProgramText.data()};
    for (auto& Argument : Arguments) {
      Argv.push_back(Argument.data());
    }
    Argv.push_back(nullptr);
    std::vector<std::string> Environment = {"PATH=" + PathValue};
    for (char** Variable = environ; *Variable != nullptr; ++Variable) {
      if (std::strncmp(*Variable, "PATH=", 5) != 0) {
        Environment.emplace_back(*Variable);
      }
    }
    std::vector<char*> Envp;
    for (auto& Variable : Environment) {
      Envp.push_back(Variable.data());
    }
    Envp.push_back(nullptr);
    const std::string FolderText = Folder.string();

    const pid_t Child = ::fork();
    if (Child == 0) {
      if (::chdir(FolderText.c_str()) == 0) {
        ::execve(ProgramText.c_str(), Argv.data(), Envp.data());
      }
      ::_exit(127);
    }
    int Status = 0;
    if (Child < 0 || ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status)) {
      return -1;
    }
    return WEXITSTATUS(Status);
  }

  // The stub's record, waited for up to 5 s, since the program does not wait for its handler;
  // the record is removed so that the next run writes a fresh one.
  std::optional<std::string> TakeRecord() const {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(FRecord)) {
      if (std::chrono::steady_clock::now() > Deadline) {
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ostringstream Text;
    Text << std::ifstream(FRecord).rdbuf();
    fs::remove(FRecord);
    return Text.str();
  }

  static std::string Line(const fs::path& Path) { return Path.string() + "\n"; }

  const fs::path FProgram = INDEXOPENER_PATH;
  fs::path FTemp;
  fs::path FDisc;
  fs::path FRecord;
};

TEST_F(TIndexOpenerTest, OpensThePageOfTheCurrentFolderByItsAbsolutePath) {
  Touch(FDisc / "index.HTML");
  EXPECT_EQ(Run(FProgram, FDisc, StubPath()), 0);
  EXPECT_EQ(TakeRecord(), Line(FDisc / "index.HTML"));

  // Arguments change nothing.
  EXPECT_EQ(Run(FProgram, FDisc, StubPath(), {"--help", "other.html", "-", "a b"}), 0);
  EXPECT_EQ(TakeRecord(), Line(FDisc / "index.HTML"));
}

TEST_F(TIndexOpenerTest, FindsThePageWhateverTheLetterCaseOfTheMount) {
  struct TCase {
    std::vector<std::string> Files;
    std::string Opened;
  };
  const std::vector<TCase> Cases = {
      {{"index.html"}, "index.html"},
      {{"INDEX.HTML", "readme.txt"}, "INDEX.HTML"},
      {{"index.html", "index.HTML", "INDEX.HTML"}, "index.HTML"},  // the exact name first
      {{"Index.Html", "INDEX.HTML"}, "INDEX.HTML"},  // of several, the same one every time
      // No page: the name as written, which the handler then fails to open.
      {{"index.htm", "index.html.bak", "INDEX.HTM"}, "index.HTML"},
      {{}, "index.HTML"},
  };
  int Number = 0;
  for (const auto& Case : Cases) {
    const fs::path Folder = FDisc / std::to_string(Number++);
    SCOPED_TRACE(Folder.string());
    fs::create_directories(Folder);
    for (const auto& File : Case.Files) {
      Touch(Folder / File);
    }
    EXPECT_EQ(Run(FProgram, Folder, StubPath()), 0);
    EXPECT_EQ(TakeRecord(), Line(Folder / Case.Opened));
  }
}

TEST_F(TIndexOpenerTest, OpensThePageOfTheCurrentFolderNotTheOneBesideTheProgram) {
  const fs::path ProgramFolder = FTemp / "program";
  fs::create_directories(ProgramFolder);
  fs::copy_file(FProgram, ProgramFolder / "indexopener");
  Touch(ProgramFolder / "index.HTML");
  Touch(FDisc / "index.HTML");

  EXPECT_EQ(Run(ProgramFolder / "indexopener", FDisc, StubPath()), 0);
  EXPECT_EQ(TakeRecord(), Line(FDisc / "index.HTML"));
}

TEST_F(TIndexOpenerTest, EndsWithZeroWithoutAnyXdgOpen) {
  Touch(FDisc / "index.HTML");
  EXPECT_EQ(Run(FProgram, FDisc, (FTemp / "empty").string()), 0);
  EXPECT_EQ(Run(FProgram, FTemp / "empty", (FTemp / "empty").string(), {"x"}), 0);
}

}  // namespace
}  // namespace launcher::indexopener
