namespace launcher::platform::win32 {}
