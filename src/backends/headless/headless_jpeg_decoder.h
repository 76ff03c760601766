#pragma once

// The JPEG decoder of the headless machine: the portable one on Linux, and on Windows
// (kdm.exe), which has no libjpeg, the Windows backend's decoder through the Windows Imaging
// Component, which promises the same pixels.
#ifdef _WIN32
#include "backends/win32/wic_jpeg_decoder.h"
#else
#include "pictures/jpeg_reader.h"
#endif

namespace launcher::backends::headless {

#ifdef _WIN32
using THeadlessJpegDecoder = win32::TWicJpegDecoder;
#else
using THeadlessJpegDecoder = pictures::TLibjpegDecoder;
#endif

}  // namespace launcher::backends::headless
