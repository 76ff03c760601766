#include "pictures/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <jerror.h>
#include <jpeglib.h>

#include "pictures/colour.h"
#include "pictures/picture_limits.h"

namespace launcher::pictures {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It leaves by
// longjmp back into the step (StartDecoding, BeginOutput or DecodeRows) that called libjpeg;
// the steps hold no object with a destructor while libjpeg runs, so the jump skips nothing but
// libjpeg's own frames. A step that fails returns false with the message, and Decode throws.
struct TJpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr Info) {
  auto* Errors = reinterpret_cast<TJpegErrors*>(Info->err);
  if (Info->err->msg_code == JERR_NO_BACKING_STORE) {
    // The working-memory cap was reached (see StartDecoding).
    std::snprintf(Errors->Message, sizeof Errors->Message,
                  "decoding needs more than 256 MiB of working memory");
  } else {
    Info->err->format_message(Info, Errors->Message);
  }
  std::longjmp(Errors->Jump, 1);
}

// Warnings are not fatal, with one exception: data that ends before the image does. libjpeg
// would fill the rest with grey; a cut-short picture is refused instead.
void OnJpegMessage(j_common_ptr Info, int Level) {
  if (Level < 0 && Info->err->msg_code == JWRN_JPEG_EOF) OnJpegError(Info);
  if (Level < 0) ++Info->err->num_warnings;
}

// Stops decoding at the first scan beyond MaxJpegScans.
void OnJpegProgress(j_common_ptr Info) {
  auto& Decompressor = *reinterpret_cast<j_decompress_ptr>(Info);
  if (Decompressor.input_scan_number <= MaxJpegScans) return;
  auto* Errors = reinterpret_cast<TJpegErrors*>(Info->err);
  std::snprintf(Errors->Message, sizeof Errors->Message, "more than %d scans", MaxJpegScans);
  std::longjmp(Errors->Jump, 1);
}

// A decompressor, its error manager and the state between the steps. Plain data only: it sits
// in the frame of Decode, above every setjmp.
struct TDecompression {
  jpeg_decompress_struct Info;
  TJpegErrors Errors;
  jpeg_progress_mgr Progress;
  bool Created = false;
};

// Reads the header, which gives the size, and chooses the colours to decode into.
bool StartDecoding(TDecompression& Decoder, const std::uint8_t* Data, std::size_t Size) {
  Decoder.Info.err = jpeg_std_error(&Decoder.Errors.Manager);
  Decoder.Errors.Manager.error_exit = OnJpegError;
  Decoder.Errors.Manager.emit_message = OnJpegMessage;
  if (setjmp(Decoder.Errors.Jump) != 0) return false;
  jpeg_create_decompress(&Decoder.Info);
  Decoder.Created = true;
  Decoder.Progress.progress_monitor = OnJpegProgress;
  Decoder.Info.progress = &Decoder.Progress;
  // The decoder's own working memory (a progressive picture keeps every coefficient) is held to
  // the bitmap limit too; beyond it decoding fails instead of taking the machine's memory.
  Decoder.Info.mem->max_memory_to_use = static_cast<long>(MaxBitmapBytes);
  jpeg_mem_src(&Decoder.Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&Decoder.Info, TRUE);
  if (Decoder.Info.jpeg_color_space == JCS_CMYK || Decoder.Info.jpeg_color_space == JCS_YCCK) {
    // libjpeg does not turn CMYK into RGB; DecodeCmykRows does.
    Decoder.Info.out_color_space = JCS_CMYK;
  } else {
    // Blue, green, red and a spare byte: a pixel of ours in memory, which libjpeg-turbo writes
    // straight into the target's rows. The spare byte comes out 0xFF.
    Decoder.Info.out_color_space = JCS_EXT_BGRX;
  }
  return true;
}

// Starts decompression; libjpeg allocates its buffers here.
bool BeginOutput(TDecompression& Decoder) {
  if (setjmp(Decoder.Errors.Jump) != 0) return false;
  jpeg_start_decompress(&Decoder.Info);
  return true;
}

// Subtractive CMYK as most writers of CMYK JPEGs store it: inverted (0 is full ink) when the
// file carries an Adobe marker, plain otherwise.
std::uint32_t InkToLight(std::uint32_t Ink, std::uint32_t Black, bool Inverted) {
  if (!Inverted) {
    Ink = 255 - Ink;
    Black = 255 - Black;
  }
  return (Ink * Black + 127) / 255;
}

// Sets the spare byte of Count pixels to 0, four pixels an instruction with SSE2.
void ClearSpareBytes(TPixel* Pixels, JDIMENSION Count) {
  JDIMENSION X = 0;
#ifdef __SSE2__
  const __m128i Colour = _mm_set1_epi32(0x00FFFFFF);
  for (; X + 4 <= Count; X += 4) {
    auto* Four = reinterpret_cast<__m128i*>(Pixels + X);
    _mm_storeu_si128(Four, _mm_and_si128(_mm_loadu_si128(Four), Colour));
  }
#endif
  for (; X < Count; ++X) Pixels[X] &= 0x00FFFFFFu;
}

bool RowsMissing(TDecompression& Decoder) {
  std::snprintf(Decoder.Errors.Message, sizeof Decoder.Errors.Message, "%s", "no image data left");
  return false;
}

// Decodes every row straight into its place in Pixels (output_width x output_height). Rows
// holds a pointer to each: libjpeg writes as many rows a call as its upsampling makes at once,
// which spares it a copy through a row of its own. Each batch loses the spare byte as soon as
// it is written.
bool DecodeRgbRows(TDecompression& Decoder, JSAMPROW* Rows) {
  if (setjmp(Decoder.Errors.Jump) != 0) return false;
  jpeg_decompress_struct& Info = Decoder.Info;
  while (Info.output_scanline < Info.output_height) {
    const JDIMENSION First = Info.output_scanline;
    const JDIMENSION Read = jpeg_read_scanlines(&Info, Rows + First, Info.output_height - First);
    if (Read == 0) return RowsMissing(Decoder);
    for (JDIMENSION Y = First; Y < First + Read; ++Y)
      ClearSpareBytes(reinterpret_cast<TPixel*>(Rows[Y]), Info.output_width);
  }
  jpeg_finish_decompress(&Info);
  return true;
}

// Decodes every row of a CMYK picture into Pixels (output_width x output_height). Line holds
// one row of libjpeg's output.
bool DecodeCmykRows(TDecompression& Decoder, JSAMPLE* Line, TPixel* Pixels) {
  if (setjmp(Decoder.Errors.Jump) != 0) return false;
  jpeg_decompress_struct& Info = Decoder.Info;
  const bool Inverted = Info.saw_Adobe_marker != 0;
  while (Info.output_scanline < Info.output_height) {
    TPixel* Target = Pixels + static_cast<std::size_t>(Info.output_scanline) * Info.output_width;
    JSAMPROW Rows[1] = {Line};
    if (jpeg_read_scanlines(&Info, Rows, 1) != 1) return RowsMissing(Decoder);
    for (JDIMENSION X = 0; X < Info.output_width; ++X) {
      const JSAMPLE* Ink = Line + 4 * X;
      Target[X] = (InkToLight(Ink[0], Ink[3], Inverted) << 16) |
                  (InkToLight(Ink[1], Ink[3], Inverted) << 8) |
                  InkToLight(Ink[2], Ink[3], Inverted);
    }
  }
  jpeg_finish_decompress(&Info);
  return true;
}

// Frees the decompressor whichever way Decode leaves.
class TDecoderGuard {
 public:
  explicit TDecoderGuard(TDecompression& Decoder) : FDecoder(Decoder) {}
  TDecoderGuard(const TDecoderGuard&) = delete;
  TDecoderGuard& operator=(const TDecoderGuard&) = delete;
  ~TDecoderGuard() {
    if (FDecoder.Created) jpeg_destroy_decompress(&FDecoder.Info);
  }

 private:
  TDecompression& FDecoder;
};

[[noreturn]] void Fail(const TDecompression& Decoder) {
  throw platform::EJpegError(Decoder.Errors.Message);
}

}  // namespace

void TLibjpegDecoder::Decode(std::span<const std::uint8_t> Data, platform::TPictureTarget& Target) {
  TDecompression Decoder{};
  TDecoderGuard Guard(Decoder);
  if (!StartDecoding(Decoder, Data.data(), Data.size())) Fail(Decoder);
  // Checked before libjpeg allocates anything for the pixels.
  CheckPictureSize(Decoder.Info.image_width, Decoder.Info.image_height);
  if (!BeginOutput(Decoder)) Fail(Decoder);

  const jpeg_decompress_struct& Info = Decoder.Info;
  const std::span<TPixel> Pixels = Target.PixelsFor(Info.output_width, Info.output_height);
  if (Pixels.size() < std::size_t{Info.output_width} * Info.output_height)
    throw std::length_error("the picture's target has no room for its pixels");
  if (Info.out_color_space == JCS_CMYK) {
    std::vector<JSAMPLE> Line(static_cast<std::size_t>(Info.output_width) * 4);
    if (!DecodeCmykRows(Decoder, Line.data(), Pixels.data())) Fail(Decoder);
    return;
  }
  std::vector<JSAMPROW> Rows(Info.output_height);
  for (JDIMENSION Y = 0; Y < Info.output_height; ++Y)
    Rows[Y] = reinterpret_cast<JSAMPROW>(Pixels.data() + std::size_t{Y} * Info.output_width);
  if (!DecodeRgbRows(Decoder, Rows.data())) Fail(Decoder);
}

}  // namespace launcher::pictures
