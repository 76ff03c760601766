// The lookup of the hotspot object under the pointer, made on every mouse event over a hotspot
// map, in scripts with a great many named objects besides their hotspots.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "backends/headless/headless_platform.h"
#include "interpreter/interpreter.h"
#include "interpreter/script_window.h"

namespace {

namespace fs = std::filesystem;

using launcher::interpreter::TInterpreter;
using launcher::interpreter::TScriptGraphic;

// A loaded script with one window and graphic "G", HotSpots hotspots on G with the colours
// 1 ... HotSpots, and Procedures empty procedures besides, whose names sort before the
// hotspots' names.
class TLoadedScript {
 public:
  TLoadedScript(int Procedures, int HotSpots) {
    std::string Pattern = (fs::temp_directory_path() / "hotspot-bench-XXXXXX").string();
    FDisc = ::mkdtemp(Pattern.data());
    launcher::backends::headless::THeadlessOptions Options;
    Options.Drives.Add('D', FDisc, launcher::platform::TDriveKind::CdRom);
    Options.IniFile = FDisc / "Zelk_Run.ini";
    FPlatform = std::make_unique<launcher::backends::headless::THeadlessPlatform>(
        std::move(Options), FTranscript);
    FInterpreter = std::make_unique<TInterpreter>(*FPlatform);

    std::string Script = "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\n";
    for (int I = 1; I <= HotSpots; ++I) {
      // Padded, so that name order is number order.
      char Name[16];
      std::snprintf(Name, sizeof Name, "H%06d", I);
      Script += "NEWHOTSPOT " + std::string(Name) + "," + std::to_string(I) + ",G\n";
    }
    for (int I = 0; I < Procedures; ++I) Script += "[A" + std::to_string(I) + "]\n";
    std::ofstream(FDisc / "s.kdm", std::ios::binary) << Script;
    FInterpreter->LoadScript("D:\\s.kdm");
    FInterpreter->RunProcedure(FInterpreter->FindProcedure("Start"), true);
    // A script that failed shows an error box; the figures would then mean nothing.
    if (FTranscript.str().find("\"msgbox\"") != std::string::npos)
      throw std::runtime_error("the benchmark script failed:\n" + FTranscript.str());
    FSprite = &dynamic_cast<TScriptGraphic&>(*FInterpreter->FindObject("G")).Sprite();
  }
  TLoadedScript(const TLoadedScript&) = delete;
  TLoadedScript& operator=(const TLoadedScript&) = delete;
  ~TLoadedScript() {
    FInterpreter.reset();
    FPlatform.reset();
    std::error_code Ignored;
    fs::remove_all(FDisc, Ignored);
  }

  const TInterpreter& Interpreter() const { return *FInterpreter; }
  const launcher::sprites::TSprite& Sprite() const { return *FSprite; }

 private:
  fs::path FDisc;
  std::ostringstream FTranscript;
  std::unique_ptr<launcher::backends::headless::THeadlessPlatform> FPlatform;
  std::unique_ptr<TInterpreter> FInterpreter;
  const launcher::sprites::TSprite* FSprite = nullptr;
};

// Arguments: procedures, hotspots. The colour looked up is claimed by the hotspot that comes
// last in name order.
void BM_FindHotSpotClaimed(benchmark::State& State) {
  const auto HotSpots = static_cast<int>(State.range(1));
  TLoadedScript Loaded(static_cast<int>(State.range(0)), HotSpots);
  const auto Colour = static_cast<launcher::pictures::TColour>(HotSpots);
  for (auto _ : State) {
    const std::string* Name = Loaded.Interpreter().FindHotSpot(Loaded.Sprite(), Colour);
    benchmark::DoNotOptimize(Name);
  }
}
BENCHMARK(BM_FindHotSpotClaimed)
    ->Args({100, 10})
    ->Args({10000, 10})
    ->Args({100000, 10})
    ->Args({100, 1000});

// A colour of the map that no hotspot claims.
void BM_FindHotSpotUnclaimed(benchmark::State& State) {
  TLoadedScript Loaded(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
  for (auto _ : State) {
    const std::string* Name = Loaded.Interpreter().FindHotSpot(Loaded.Sprite(), 0xFFFFFF);
    benchmark::DoNotOptimize(Name);
  }
}
BENCHMARK(BM_FindHotSpotUnclaimed)
    ->Args({100, 10})
    ->Args({10000, 10})
    ->Args({100000, 10})
    ->Args({100, 1000});

}  // namespace

BENCHMARK_MAIN();
