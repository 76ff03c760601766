// Loading a 1920 x 1080 picture into a sprite's frame cell, each beside its peer in the same
// binary: a JPEG file against libjpeg-turbo's own tjDecompress2 of the same bytes into a plain
// buffer, and a 24-bit BMP file against a plain row copy of its pixels.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/jpeg_reader.h"
#include "pictures/picture_file.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "sprites/sprite_view_host.h"

#include "benchmark_host.h"

namespace {

using launcher::pictures::TBitmap;
using launcher::sprites::TSprite;
using launcher::sprites::TSpriteView;

constexpr std::size_t PictureWidth = 1920;
constexpr std::size_t PictureHeight = 1080;
constexpr std::int64_t PictureBytes = PictureWidth * PictureHeight * 4;

using launcher::benchmarks::TBenchmarkHost;

// Blue, green, red of a picture like a menu's background: smooth gradients with some grain,
// so that the JPEG file is neither trivial nor noise.
std::vector<std::uint8_t> BackgroundSamples() {
  std::vector<std::uint8_t> Samples(PictureWidth * PictureHeight * 3);
  std::uint32_t Grain = 12345;
  for (std::size_t Y = 0; Y < PictureHeight; ++Y) {
    for (std::size_t X = 0; X < PictureWidth; ++X) {
      Grain = Grain * 1103515245u + 12345u;
      const std::size_t Noise = (Grain >> 16) & 15;
      std::uint8_t* Pixel = &Samples[(Y * PictureWidth + X) * 3];
      Pixel[0] = static_cast<std::uint8_t>((X * 255 / PictureWidth + Noise) & 0xFF);
      Pixel[1] = static_cast<std::uint8_t>((Y * 255 / PictureHeight + Noise) & 0xFF);
      Pixel[2] = static_cast<std::uint8_t>(((X + Y) / 12 + Noise) & 0xFF);
    }
  }
  return Samples;
}

// The background as a JPEG file of quality 90 with 4:2:0 chroma, as photo editors save them.
std::vector<std::uint8_t> BackgroundJpeg() {
  const std::vector<std::uint8_t> Samples = BackgroundSamples();
  tjhandle Compressor = tjInitCompress();
  unsigned char* Jpeg = nullptr;
  unsigned long Size = 0;
  if (tjCompress2(Compressor, Samples.data(), static_cast<int>(PictureWidth), 0,
                  static_cast<int>(PictureHeight), TJPF_BGR, &Jpeg, &Size, TJSAMP_420, 90, 0) != 0)
    throw std::runtime_error(tjGetErrorStr2(Compressor));
  std::vector<std::uint8_t> File(Jpeg, Jpeg + Size);
  tjFree(Jpeg);
  tjDestroy(Compressor);
  return File;
}

void PutLittleEndian(std::vector<std::uint8_t>& File, std::size_t At, std::uint32_t Value) {
  for (std::size_t Byte = 0; Byte < 4; ++Byte)
    File[At + Byte] = static_cast<std::uint8_t>(Value >> (8 * Byte));
}

constexpr std::size_t BmpHeaderBytes = 54;
constexpr std::size_t BmpRowBytes = (PictureWidth * 3 + 3) / 4 * 4;

// The background as a 24-bit BMP file: a 40-byte info header, rows bottom up.
std::vector<std::uint8_t> BackgroundBmp() {
  const std::vector<std::uint8_t> Samples = BackgroundSamples();
  std::vector<std::uint8_t> File(BmpHeaderBytes + BmpRowBytes * PictureHeight);
  File[0] = 'B';
  File[1] = 'M';
  PutLittleEndian(File, 2, static_cast<std::uint32_t>(File.size()));
  PutLittleEndian(File, 10, BmpHeaderBytes);
  PutLittleEndian(File, 14, 40);
  PutLittleEndian(File, 18, static_cast<std::uint32_t>(PictureWidth));
  PutLittleEndian(File, 22, static_cast<std::uint32_t>(PictureHeight));
  PutLittleEndian(File, 26, 1 | (24 << 16));  // one plane, 24 bits a pixel
  for (std::size_t Y = 0; Y < PictureHeight; ++Y) {
    std::memcpy(&File[BmpHeaderBytes + BmpRowBytes * (PictureHeight - 1 - Y)],
                &Samples[Y * PictureWidth * 3], PictureWidth * 3);
  }
  return File;
}

// Loads the file named Name (its extension says how to decode it) into frame 0 of a sprite,
// as LOADFRAME does, each time into a cell that holds no picture yet, as at a menu's start: the
// previous load's cell is dropped first, so its memory is what the next load gets, as the
// peers write into one buffer again and again.
void LoadIntoStrip(benchmark::State& State, const char* Name,
                   const std::vector<std::uint8_t>& File) {
  TBenchmarkHost Host;
  TSpriteView View(Host);
  TSprite& Sprite = View.NewSprite();
  launcher::pictures::TLibjpegDecoder Jpeg;
  for (auto _ : State) {
    Sprite.SetFrameCount(0);
    Sprite.LoadFrame(0, launcher::pictures::ReadPicture(Name, File, Jpeg));
    benchmark::DoNotOptimize(Sprite.Cell(TSprite::TCellKind::Frame, 0).Row(0));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * PictureBytes);
}

void BM_JpegIntoStrip(benchmark::State& State) {
  LoadIntoStrip(State, "BACK.JPG", BackgroundJpeg());
}
BENCHMARK(BM_JpegIntoStrip)->Unit(benchmark::kMillisecond);

// The peer: libjpeg-turbo's one-call decoder of the same bytes into a plain buffer, made once,
// of the same pixel layout (blue, green, red, a spare byte) and the same default quality.
void BM_TjDecompress2(benchmark::State& State) {
  const std::vector<std::uint8_t> File = BackgroundJpeg();
  std::vector<unsigned char> Pixels(PictureWidth * PictureHeight * 4);
  tjhandle Decompressor = tjInitDecompress();
  for (auto _ : State) {
    if (tjDecompress2(Decompressor, File.data(), File.size(), Pixels.data(),
                      static_cast<int>(PictureWidth), 0, static_cast<int>(PictureHeight), TJPF_BGRX,
                      0) != 0) {
      State.SkipWithError(tjGetErrorStr2(Decompressor));
      break;
    }
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::ClobberMemory();
  }
  tjDestroy(Decompressor);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * PictureBytes);
}
BENCHMARK(BM_TjDecompress2)->Unit(benchmark::kMillisecond);

void BM_BmpIntoStrip(benchmark::State& State) { LoadIntoStrip(State, "BACK.BMP", BackgroundBmp()); }
BENCHMARK(BM_BmpIntoStrip)->Unit(benchmark::kMillisecond);

// The peer: each of the file's rows copied as they are (memcpy) into a plain buffer, made once,
// top row first.
void BM_BmpRowCopy(benchmark::State& State) {
  const std::vector<std::uint8_t> File = BackgroundBmp();
  const std::size_t RowBytes = PictureWidth * 3;
  std::vector<std::uint8_t> Pixels(RowBytes * PictureHeight);
  for (auto _ : State) {
    for (std::size_t Y = 0; Y < PictureHeight; ++Y) {
      std::memcpy(&Pixels[RowBytes * Y],
                  &File[BmpHeaderBytes + BmpRowBytes * (PictureHeight - 1 - Y)], RowBytes);
    }
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * PictureBytes);
}
BENCHMARK(BM_BmpRowCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
