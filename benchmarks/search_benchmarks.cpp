// The search for an installed program over host folders: a deep chain of folders and a wide
// tree, walked whole because the file looked for is not there.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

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

  launcher::backends::posix::TPosixFileSystem& Files() { return *FFiles; }

 private:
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
BENCHMARK(BM_SearchDeepChain)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SearchWideTree(benchmark::State& State) {
  TScratchDrive Drive;
  Drive.Wide(static_cast<int>(State.range(0)));
  Walk(State, Drive);
}
BENCHMARK(BM_SearchWideTree)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
