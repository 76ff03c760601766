#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictures/geometry.h"
#include "platform/window.h"

namespace launcher::backends::win32 {

class TWin32Application;
class TWin32Window;

// The Windows desktop: the primary monitor's size, the pointer, and the script windows.
class TWin32Desktop final : public platform::TDesktop {
 public:
  explicit TWin32Desktop(TWin32Application& Application);
  ~TWin32Desktop() override;

  TWin32Desktop(const TWin32Desktop&) = delete;
  TWin32Desktop& operator=(const TWin32Desktop&) = delete;

  std::int32_t ScreenWidth() const override;
  std::int32_t ScreenHeight() const override;
  bool PointerPosition(std::int32_t& X, std::int32_t& Y) const override;
  // Throws ESystemError when the system window cannot be created.
  std::unique_ptr<platform::TPlatformWindow> CreateWindow(const std::string& Name,
                                                          platform::TWindowEvents& Events) override;

 private:
  friend class TWin32Window;

  // The screen of all monitors together, where windows can be seen.
  pictures::TRect VirtualScreen() const;
  void Forget(TWin32Window& Window);

  TWin32Application& FApplication;
  std::vector<TWin32Window*> FWindows;  // not released, in creation order
};

}  // namespace launcher::backends::win32
