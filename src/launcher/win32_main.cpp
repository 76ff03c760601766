// The Windows Launcher: the portable program entry on the Win32 backend.
#include "main/launcher_main.h"

int main() { return 0; }
