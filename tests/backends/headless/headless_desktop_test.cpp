// The virtual screen: z-order and layers, shapes, routing of pointer input with capture and
// disabled windows, the pointer position, the system move, and the window lines.

#include "backends/headless/headless_desktop.h"

#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "shapes/region_payload.h"

namespace launcher::backends::headless::testing {
namespace {

using pictures::TRect;
using Strings = std::vector<std::string>;

using HeadlessDesktop = HeadlessScreen;

TEST_F(HeadlessDesktop, TheLastWindowShownOrRaisedIsOnTopOfItsLayer) {
  auto A = Window("A", 0, 0, 100, 100);
  auto B = Window("B", 0, 0, 100, 100);
  auto C = Window("C", 0, 0, 100, 100, false);
  EXPECT_EQ(Order(), (Strings{"A", "B"}));
  C->Show();
  A->BringToFront();
  EXPECT_EQ(Order(), (Strings{"B", "C", "A"}));
  B->Show();  // showing a shown window raises it too
  EXPECT_EQ(Order(), (Strings{"C", "A", "B"}));

  // Stay-on-top windows lie above every normal one, whatever is raised later.
  C->SetStayOnTop(true);
  A->BringToFront();
  EXPECT_EQ(Order(), (Strings{"B", "A", "C"}));
  B->SetStayOnTop(true);
  EXPECT_EQ(Order(), (Strings{"A", "C", "B"}));
  C->BringToFront();
  EXPECT_EQ(Order(), (Strings{"A", "B", "C"}));
  C->SetStayOnTop(false);  // back on top of the normal layer
  EXPECT_EQ(Order(), (Strings{"A", "C", "B"}));
  EXPECT_EQ(At(50, 50), "B");

  B->Hide();
  EXPECT_EQ(At(50, 50), "C");
  C->Release();
  EXPECT_EQ(At(50, 50), "A");
  C->Show();  // a released window ignores every call
  EXPECT_EQ(At(50, 50), "A");
  EXPECT_EQ(FDesktop.ZOrder().size(), 2U);
}

TEST_F(HeadlessDesktop, AShapeLimitsWhereAWindowTakesThePointer) {
  auto Back = Window("Back", 0, 0, 640, 480);
  auto Shaped = Window("Shaped", 100, 100, 100, 100);
  const std::vector<TRect> Two = {{10, 10, 20, 20}, {50, 0, 100, 10}};
  Shaped->SetRegion(shapes::MakeRegionPayload(Two));
  EXPECT_EQ(At(115, 115), "Shaped");
  EXPECT_EQ(At(199, 100), "Shaped");
  EXPECT_EQ(At(120, 120), "Back");  // right and bottom edges are outside
  EXPECT_EQ(At(105, 105), "Back");
  EXPECT_EQ(At(200, 105), "Back");  // the region never reaches past the bounds

  // A region without rectangles covers nothing; a rejected or empty payload is the whole
  // rectangle.
  Shaped->SetRegion(shapes::MakeRegionPayload({}));
  EXPECT_EQ(At(115, 115), "Back");
  const std::vector<std::uint8_t> Garbage = {1, 2, 3, 4, 5};
  Shaped->SetRegion(Garbage);
  EXPECT_EQ(At(105, 105), "Shaped");
  Shaped->SetRegion(shapes::MakeRegionPayload(Two));
  Shaped->SetRegion({});
  EXPECT_EQ(At(105, 105), "Shaped");
}

TEST_F(HeadlessDesktop, InputGoesToTheTopWindowUnderThePointerAndADisabledOneDropsIt) {
  auto Back = Window("Back", 0, 0, 640, 480);
  auto Front = Window("Front", 100, 50, 100, 100);
  Move(150, 60);
  Move(20, 30);
  Move(700, 10);  // over no window
  Front->SetEnabled(false);
  Move(150, 60);  // the disabled window lies on top: nobody gets it
  Down(150, 60);
  Up(150, 60);
  Front->SetEnabled(true);
  Down(150, 60, platform::TMouseButton::Right);
  Up(150, 60, platform::TMouseButton::Right);
  EXPECT_EQ(TakeLog(), (Strings{"Front move - 50,10", "Back move - 20,30",
                                "Front down right R 50,10", "Front up right - 50,10"}));
}

TEST_F(HeadlessDesktop, ThePressedWindowHoldsTheCaptureUntilTheLastRelease) {
  auto Back = Window("Back", 0, 0, 640, 480);
  auto Front = Window("Front", 100, 100, 100, 100);
  Down(110, 120);
  Move(20, 30);  // over Back, still Front's
  Down(20, 30, platform::TMouseButton::Right);
  Up(25, 30);
  Move(2000, -5);
  Up(30, 30, platform::TMouseButton::Right);
  Move(30, 30);
  EXPECT_EQ(TakeLog(),
            (Strings{"Front down left L 10,20", "Front move L -80,-70",
                     "Front down right LR -80,-70", "Front up left R -75,-70",
                     "Front move R 1900,-105", "Front up right - -70,-70", "Back move - 30,30"}));

  // Letting the capture go, or losing it to a disabled or released window, sends the rest of
  // the drag to the window under the pointer.
  Down(110, 120);
  Front->ReleaseCapture();
  Move(20, 30);
  Up(20, 30);
  Down(110, 120);
  Front->SetEnabled(false);
  Move(21, 30);
  Front->SetEnabled(true);
  Up(21, 30);
  Down(110, 120);
  Front->Release();
  Move(22, 30);
  Up(22, 30);
  EXPECT_EQ(TakeLog(),
            (Strings{"Front down left L 10,20", "Back move L 20,30", "Back up left - 20,30",
                     "Front down left L 10,20", "Back move L 21,30", "Back up left - 21,30",
                     "Front down left L 10,20", "Back move L 22,30", "Back up left - 22,30"}));
}

TEST_F(HeadlessDesktop, ThePointerPositionIsWhereTheLastEventPutIt) {
  std::int32_t X = -1;
  std::int32_t Y = -1;
  EXPECT_FALSE(FDesktop.PointerPosition(X, Y));
  Move(700, 900);  // over no window, off the screen
  ASSERT_TRUE(FDesktop.PointerPosition(X, Y));
  EXPECT_EQ(X, 700);
  EXPECT_EQ(Y, 900);
  Down(-3, 4);
  ASSERT_TRUE(FDesktop.PointerPosition(X, Y));
  EXPECT_EQ(X, -3);
  EXPECT_EQ(Y, 4);
}

class HeadlessSystemMove : public HeadlessScreen {
 protected:
  HeadlessSystemMove()
      : HeadlessScreen({{10, TInputKind::Down, 110, 110},
                        {20, TInputKind::Move, 130, 115},
                        {30, TInputKind::Move, 130, 115},
                        {40, TInputKind::Move, 90, 150},
                        {50, TInputKind::Down, 90, 150, platform::TMouseButton::Right},
                        {60, TInputKind::Up, 95, 150},
                        {70, TInputKind::Move, 95, 150},
                        {80, TInputKind::Up, 95, 150, platform::TMouseButton::Right}},
                       100) {}
};

TEST_F(HeadlessSystemMove, TheWindowFollowsThePointerUntilTheRelease) {
  auto Back = Window("Back", 0, 0, 640, 480);
  auto Dragged = Window("Dragged", 100, 100, 50, 50);
  std::vector<std::int64_t> Times;
  Dragged.Events->OnDown = [&] {
    Dragged->BeginSystemMove();
    Times.push_back(FLoop.Now());
  };
  FLoop.Run();
  // The move and the release go to no window; the right button, still held, keeps no capture.
  EXPECT_EQ(TakeLog(),
            (Strings{"Dragged down left L 10,10", "Dragged moved 120,105", "Dragged moved 80,140",
                     "Dragged moved 85,140", "Dragged move R 10,10", "Dragged up right - 10,10"}));
  EXPECT_EQ(Times, (std::vector<std::int64_t>{60}));
  auto* Moved = static_cast<THeadlessWindow*>(Dragged.Window.get());
  EXPECT_EQ(Moved->Bounds(), TRect::FromSize(85, 140, 50, 50));
}

TEST_F(HeadlessDesktop, ASystemMoveWithoutAHeldButtonReturnsAtOnce) {
  auto Dragged = Window("Dragged", 100, 100, 50, 50);
  Dragged->BeginSystemMove();
  EXPECT_EQ(FLoop.Now(), 0);
  EXPECT_TRUE(FLog.empty());
}

TEST_F(HeadlessDesktop, WindowLinesTellShowingHidingShapesAndTheRelease) {
  auto Menu = Window("Men\xFC", 0, 0, 0, 0, false);
  Menu->SetBounds(10, 20, 300, 200);  // nothing for bounds, enabling, stay-on-top, painting
  Menu->SetEnabled(false);
  Menu->SetStayOnTop(true);
  Menu->Show();
  Menu->Show();
  Menu->BringToFront();
  Menu->SetRegion(shapes::MakeRegionPayload({{0, 0, 5, 5}, {5, 0, 9, 9}}));
  const std::uint32_t Pixel = 0xFF0000;
  Menu->Paint({&Pixel, 1, 1}, 0, 0);
  Menu->SetCursor(platform::TCursorShape::Busy);
  Menu->SetCursor(platform::TCursorShape::Busy);  // no change, no line
  Menu->Hide();
  Menu->Hide();
  Menu->SetRegion(std::vector<std::uint8_t>{9, 9});
  Menu->SetCursor(platform::TCursorShape::Arrow);
  Menu->Release();
  Menu->Release();
  Menu->Hide();
  const std::string Where = R"("left":10,"top":20,"width":300,"height":200)";
  EXPECT_EQ(FOut.str(), R"({"t":0,"ev":"window","name":"Menü","op":"show",)" + Where + "}\n" +
                            R"({"t":0,"ev":"window","name":"Menü","op":"shape",)" + Where +
                            R"(,"shaped":true,"rects":2})" + "\n" +
                            R"({"t":0,"ev":"cursor","window":"Menü","shape":"busy"})" + "\n" +
                            R"({"t":0,"ev":"window","name":"Menü","op":"hide",)" + Where + "}\n" +
                            R"({"t":0,"ev":"window","name":"Menü","op":"shape",)" + Where +
                            R"(,"shaped":false,"rects":0})" + "\n" +
                            R"({"t":0,"ev":"cursor","window":"Menü","shape":"arrow"})" + "\n" +
                            R"({"t":0,"ev":"window","name":"Menü","op":"release",)" + Where +
                            "}\n");
}

}  // namespace
}  // namespace launcher::backends::headless::testing
