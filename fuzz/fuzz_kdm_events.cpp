// The events file of `kdm run` (`MS move|down|up|click X Y [BUTTON]` a line): read as kdm reads
// it, then played, as `kdm run --events` plays it, over a menu of two windows, a shaped one
// with a graphic that repeats its clicks and a plain one that drags, for one second of
// virtual time. A file that does not read must be refused by `kdm run` as a bad option
// (status 2) before anything runs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_platform.h"
#include "backends/headless/input_events.h"
#include "main/launcher_main.h"
#include "scripts/disc_builder.h"
#include "shapes/region_data.h"
#include "shapes/region_payload.h"
#include "support/large_stack.h"
#include "tools/kdm/kdm_main.h"

#include "fuzz_temp_file.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher;

constexpr const char* Script =
    "[AutoCreate]\r\n"
    "NEWWINDOW MENU\r\n"
    "MENU.LEFT=10\r\n"
    "MENU.TOP=5\r\n"
    "MENU.WIDTH=60\r\n"
    "MENU.HEIGHT=45\r\n"
    "MENU.LOADSHAPE \"shape.rgn\"\r\n"
    "NEWGRAPHIC BUTTON,MENU\r\n"
    "BUTTON.LOADFRAME 1,\"pic.bmp\"\r\n"
    "BUTTON.LEFT=5\r\n"
    "BUTTON.TOP=5\r\n"
    "BUTTON.CLICKREPEATTIME=50\r\n"
    "NEWWINDOW PANEL\r\n"
    "PANEL.LEFT=50\r\n"
    "PANEL.TOP=30\r\n"
    "PANEL.WIDTH=40\r\n"
    "PANEL.HEIGHT=40\r\n"
    "[Start]\r\n"
    "MENU.SHOW\r\n"
    "PANEL.SHOW\r\n"
    "[Button_Click]\r\n"
    "BUTTON.LEFT=20\r\n"
    "[Button_MouseExit]\r\n"
    "BUTTON.LEFT=5\r\n"
    "[Menu_MouseUp]\r\n"
    "MENU.WIDTH=70\r\n"
    "[Panel_MouseDown]\r\n"
    "PANEL.DRAG\r\n"
    "[Panel_MouseEnter]\r\n"
    "PANEL.COLOR=255\r\n"
    "[Panel_Click]\r\n"
    "MESSAGE \"panel\"\r\n";

// The menu's outline: two rectangles, one below the other.
std::vector<std::uint8_t> ShapeRecord() {
  const std::vector<std::uint8_t> Payload =
      shapes::MakeRegionPayload({pictures::TRect{0, 0, 60, 30}, pictures::TRect{10, 30, 50, 45}});
  shapes::TRegionData Region;
  Region.SetSize(static_cast<std::int32_t>(Payload.size()));
  std::copy(Payload.begin(), Payload.end(), Region.Payload().begin());
  return Region.SaveToStream();
}

// The disc and the events file, made once for the whole run of the fuzzer.
struct TFiles {
  fs::path Disc;
  fs::path Events;
};
const TFiles& Files() {
  static const TFiles Made = [] {
    const fs::path Root = MakeFuzzTempFile("fuzz-kdm-events", "disc");
    fs::create_directories(Root);
    testing::WriteFile(Root / "launcher.kdm", std::string(Script));
    testing::WriteFile(Root / "pic.bmp",
                       testing::BmpOf(testing::Picture(20, 10, 0x00FF0000, {{5, 2, 10, 8, 0}})));
    testing::WriteFile(Root / "shape.rgn", ShapeRecord());
    return TFiles{Root, Root.parent_path() / "events.txt"};
  }();
  return Made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace backends::headless;
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  testing::WriteFile(Files().Events, Text);
  std::vector<TInputEvent> Events;
  try {
    std::istringstream In(Text);
    Events = ParseInputEvents(In, "events");
  } catch (const EBadInputEvents&) {
    // Refused before anything runs.
    std::ostringstream Out;
    std::ostringstream Err;
    const int Code = tools::KdmMain({"run", "--drive", "D=" + Files().Disc.string() + ",cdrom",
                                     "--events", Files().Events.string()},
                                    Out, Err);
    if (Code != 2) std::abort();
    return 0;
  }
  for (std::size_t I = 0; I < Events.size(); ++I) {
    if (Events[I].TimeMs < 0 || (I > 0 && Events[I].TimeMs < Events[I - 1].TimeMs)) std::abort();
  }
  if (ReadInputEvents(Files().Events) != Events) std::abort();

  // The run as `kdm run --events` makes it, on a stack as large as kdm gives it.
  THeadlessOptions Options;
  Options.Drives.Add('D', Files().Disc, platform::TDriveKind::CdRom);
  Options.ScreenWidth = 100;
  Options.ScreenHeight = 80;
  Options.UntilMs = 1000;
  Options.Input = std::move(Events);
  support::RunWithStack(std::size_t{256} * 1024 * 1024, [&] {
    std::ostringstream Transcript;
    THeadlessPlatform Platform(std::move(Options), Transcript);
    main::RunLauncher(Platform);
  });
  return 0;
}
