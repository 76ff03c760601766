// The search for an installed program over host folders: a deep chain of folders, a wide tree,
// and a tree of a million entries beside `find` walking the same tree, all walked whole because
// the file looked for is not there.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/posix/posix_file_system.h"
#include "interpreter/tree_search.h"

namespace {

namespace fs = std::filesystem;

class TScratchDrive {
 public:
  TScratchDrive() {
    std::string Pattern = (fs::temp_directory_path() / "search-bench-XXXXXX").string();
    FRoot = ::mkdtemp(Pattern.data());
    launcher::backends::posix::TDriveTable Drives;
    Drives.Add('C', FRoot, launcher::platform::TDriveKind::Fixed);
    FFiles = std::make_unique<launcher::backends::posix::TPosixFileSystem>(Drives);
  }
  TScratchDrive(const TScratchDrive&) = delete;
  TScratchDrive& operator=(const TScratchDrive&) = delete;
  ~TScratchDrive() {
    std::error_code Ignored;
    fs::remove_all(FRoot, Ignored);
  }

  // A chain of Depth folders "a\a\a...", made relative to each parent so that no path gets
  // longer than the system allows while it is being made.
  void Chain(int Depth) {
    int Folder = ::open(FRoot.c_str(), O_RDONLY | O_DIRECTORY);
    for (int I = 0; I < Depth && Folder >= 0; ++I) {
      ::mkdirat(Folder, "a", 0755);
      const int Next = ::openat(Folder, "a", O_RDONLY | O_DIRECTORY);
      ::close(Folder);
      Folder = Next;
    }
    if (Folder >= 0) ::close(Folder);
  }

  // Width folders of Width folders of Width files.
  void Wide(int Width) {
    for (int I = 0; I < Width; ++I) {
      for (int J = 0; J < Width; ++J) {
        const fs::path Folder = FRoot / ("f" + std::to_string(I)) / ("g" + std::to_string(J));
        fs::create_directories(Folder);
        for (int K = 0; K < Width; ++K) std::ofstream(Folder / ("x" + std::to_string(K)));
      }
    }
  }

  // Outer x Middle folders of Leaves folders of Files empty files each, made relative to
  // their parents.
  void Tree(int Outer, int Middle, int Leaves, int Files) {
    const int Root = ::open(FRoot.c_str(), O_RDONLY | O_DIRECTORY);
    for (int I = 0; I < Outer; ++I) {
      const int First = MakeFolder(Root, "outer" + std::to_string(I));
      for (int J = 0; J < Middle; ++J) {
        const int Second = MakeFolder(First, "middle" + std::to_string(J));
        for (int K = 0; K < Leaves; ++K) {
          const int Leaf = MakeFolder(Second, "leaf" + std::to_string(K));
          for (int L = 0; L < Files; ++L) {
            const std::string Name = "file" + std::to_string(L) + ".dat";
            const int File = ::openat(Leaf, Name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (File >= 0) ::close(File);
          }
          ::close(Leaf);
        }
        ::close(Second);
      }
      ::close(First);
    }
    ::close(Root);
  }

  const fs::path& Root() const { return FRoot; }
  launcher::backends::posix::TPosixFileSystem& Files() { return *FFiles; }

 private:
  static int MakeFolder(int Parent, const std::string& Name) {
    ::mkdirat(Parent, Name.c_str(), 0755);
    return ::openat(Parent, Name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }

  fs::path FRoot;
  std::unique_ptr<launcher::backends::posix::TPosixFileSystem> FFiles;
};

void Walk(benchmark::State& State, TScratchDrive& Drive) {
  for (auto _ : State) {
    launcher::interpreter::TTreeSearch Search(Drive.Files());
    benchmark::DoNotOptimize(
        Search.Walk("C:\\", "missing.id", [](const std::string&) { return true; }));
  }
}

void BM_SearchDeepChain(benchmark::State& State) {
  TScratchDrive Drive;
  Drive.Chain(static_cast<int>(State.range(0)));
  Walk(State, Drive);
}
BENCHMARK(BM_SearchDeepChain)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWideTree(benchmark::State& State) {
  TScratchDrive Drive;
  Drive.Wide(static_cast<int>(State.range(0)));
  Walk(State, Drive);
}
BENCHMARK(BM_SearchWideTree)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20 x 20 folders of 25 folders of 99 files: 10,420 folders and 990,000 files, made once for
// both benchmarks below and removed when the program ends.
TScratchDrive& MillionEntries() {
  static TScratchDrive Drive;
  static const bool Made = (Drive.Tree(20, 20, 25, 99), true);
  static_cast<void>(Made);
  return Drive;
}

// The yardstick: `find TREE -name missing.id` over the drive's folder, the whole process, its
// output dropped.
void Find(benchmark::State& State, TScratchDrive& Drive) {
  std::string Root = Drive.Root().string();
  std::string Program = "find";
  std::string Test = "-name";
  std::string Name = "missing.id";
  char* Argv[] = {Program.data(), Root.data(), Test.data(), Name.data(), nullptr};
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : State) {
    pid_t Child = 0;
    int Status = 0;
    if (::posix_spawnp(&Child, "find", &Actions, nullptr, Argv, environ) != 0 ||
        ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
      State.SkipWithError("find failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&Actions);
}

void BM_FindDeepChain(benchmark::State& State) {
  TScratchDrive Drive;
  Drive.Chain(static_cast<int>(State.range(0)));
  Find(State, Drive);
}
BENCHMARK(BM_FindDeepChain)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindWideTree(benchmark::State& State) {
  TScratchDrive Drive;
  Drive.Wide(static_cast<int>(State.range(0)));
  Find(State, Drive);
}
BENCHMARK(BM_FindWideTree)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindMillionEntries(benchmark::State& State) { Find(State, MillionEntries()); }
BENCHMARK(BM_FindMillionEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchMillionEntries(benchmark::State& State) {
  TScratchDrive& Drive = MillionEntries();
  Walk(State, Drive);
}
BENCHMARK(BM_SearchMillionEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
