// The Windows form of the demo disc's program: what a user sees when the menu's "Run hello"
// button starts a program from the disc. It shows one message and ends when it is closed.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MessageBoxA(nullptr,
              "Hello from the disc\n\n"
              "This program was started by the demo disc's menu, straight from the disc.",
              "Demo Disc", MB_OK | MB_ICONINFORMATION);
  return 0;
}
