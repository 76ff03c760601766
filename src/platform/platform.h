#pragma once

#include "platform/application.h"
#include "platform/file_system.h"
#include "platform/jpeg_decoder.h"
#include "platform/message_boxes.h"
#include "platform/named_mutex.h"
#include "platform/profile_store.h"
#include "platform/shell.h"
#include "platform/sound_player.h"
#include "platform/tick_source.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace launcher::platform {

// Every service of one platform backend. Each program creates exactly one and hands it down;
// nothing in the core reaches the system any other way.
class TPlatform {
 public:
  virtual ~TPlatform() = default;

  virtual TApplication& Application() = 0;
  virtual TMessageBoxes& MessageBoxes() = 0;
  virtual TFileSystem& Files() = 0;
  virtual TProfileStore& Profile() = 0;
  virtual TTickSource& Ticks() = 0;
  virtual TTraceSink& Trace() = 0;
  virtual TDesktop& Desktop() = 0;
  virtual TShell& Shell() = 0;
  virtual TSoundPlayer& Sound() = 0;
  virtual TMutexFactory& Mutexes() = 0;
  virtual TJpegDecoder& JpegDecoder() = 0;
};

}  // namespace launcher::platform
