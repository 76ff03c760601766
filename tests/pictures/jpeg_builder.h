#pragma once

// Makes JPEG files with libjpeg, for tests of what reads them.

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace launcher::testing {

// Compresses Width x Height samples of the given colour space at quality 100; Full keeps every
// component at full resolution, so that colour edges stay sharp.
// With OneCoefficientScans the picture is progressive: a first scan of every component's DC
// value, then one scan for each AC coefficient of each component (63 a component).
inline std::vector<std::uint8_t> EncodeJpeg(int Width, int Height, J_COLOR_SPACE Space,
                                            int Components,
                                            const std::vector<std::uint8_t>& Samples,
                                            bool Full = false, bool OneCoefficientScans = false) {
  jpeg_compress_struct Info{};
  jpeg_error_mgr Errors{};
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_compress(&Info);
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  jpeg_mem_dest(&Info, &Buffer, &Size);
  Info.image_width = static_cast<JDIMENSION>(Width);
  Info.image_height = static_cast<JDIMENSION>(Height);
  Info.input_components = Components;
  Info.in_color_space = Space;
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, 100, TRUE);
  if (Full) {
    for (int Component = 0; Component < Info.num_components; ++Component) {
      Info.comp_info[Component].h_samp_factor = 1;
      Info.comp_info[Component].v_samp_factor = 1;
    }
  }
  std::vector<jpeg_scan_info> Scans;
  if (OneCoefficientScans) {
    jpeg_scan_info Dc{};
    Dc.comps_in_scan = Info.num_components;
    for (int Component = 0; Component < Info.num_components; ++Component) {
      Dc.component_index[Component] = Component;
    }
    Scans.push_back(Dc);
    for (int Component = 0; Component < Info.num_components; ++Component) {
      for (int Coefficient = 1; Coefficient < DCTSIZE2; ++Coefficient) {
        jpeg_scan_info Ac{};
        Ac.comps_in_scan = 1;
        Ac.component_index[0] = Component;
        Ac.Ss = Coefficient;
        Ac.Se = Coefficient;
        Scans.push_back(Ac);
      }
    }
    Info.scan_info = Scans.data();
    Info.num_scans = static_cast<int>(Scans.size());
  }
  jpeg_start_compress(&Info, TRUE);
  const auto RowSize = static_cast<std::size_t>(Width * Components);
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Row[1] = {const_cast<JSAMPLE*>(Samples.data() + Info.next_scanline * RowSize)};
    jpeg_write_scanlines(&Info, Row, 1);
  }
  jpeg_finish_compress(&Info);
  std::vector<std::uint8_t> Bytes(Buffer, Buffer + Size);
  jpeg_destroy_compress(&Info);
  std::free(Buffer);
  return Bytes;
}

// Width x Height samples of one colour, given as its components.
inline std::vector<std::uint8_t> Solid(int Width, int Height, std::vector<std::uint8_t> Colour) {
  std::vector<std::uint8_t> Samples;
  for (int I = 0; I < Width * Height; ++I)
    Samples.insert(Samples.end(), Colour.begin(), Colour.end());
  return Samples;
}

}  // namespace launcher::testing
