// The SDL2 wave channel, heard through SDL's disk audio driver, which writes what the device
// plays to a file: waves play converted to the device's format, a new sound cuts off the one
// playing, unreadable images and Stop are silence, and a machine without sound is silent too.
// Whatever rate and length a wave's header claims, the process's memory stays bounded: waves
// are converted as they play, and rates no recording has are silence.

#include "backends/gtk/sdl_sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace launcher::backends::gtk::testing {
namespace {

namespace fs = std::filesystem;

// The device format the player asks for, which the disk driver grants: 16-bit stereo 44.1 kHz.
constexpr int DeviceRate = 44100;
constexpr int DeviceChannels = 2;

// A PCM wave of one constant level. Level is signed 16-bit; an 8-bit wave stores it unsigned.
std::vector<std::uint8_t> WaveOf(int Bits, int Channels, int Rate, int Frames, int Level) {
  std::vector<std::uint8_t> Data;
  const auto U32 = [&](std::uint32_t V) {
    for (int Shift = 0; Shift < 32; Shift += 8)
      Data.push_back(static_cast<std::uint8_t>(V >> Shift));
  };
  const auto U16 = [&](std::uint32_t V) {
    Data.push_back(static_cast<std::uint8_t>(V));
    Data.push_back(static_cast<std::uint8_t>(V >> 8));
  };
  const auto Tag = [&](const char* Four) {
    for (int I = 0; I < 4; ++I) Data.push_back(static_cast<std::uint8_t>(Four[I]));
  };
  const auto BlockAlign = static_cast<std::uint32_t>(Channels * Bits / 8);
  const auto DataBytes = BlockAlign * static_cast<std::uint32_t>(Frames);
  Tag("RIFF");
  U32(36 + DataBytes);
  Tag("WAVE");
  Tag("fmt ");
  U32(16);
  U16(1);
  U16(static_cast<std::uint32_t>(Channels));
  U32(static_cast<std::uint32_t>(Rate));
  U32(static_cast<std::uint32_t>(Rate) * BlockAlign);
  U16(BlockAlign);
  U16(static_cast<std::uint32_t>(Bits));
  Tag("data");
  U32(DataBytes);
  for (int I = 0; I < Frames * Channels; ++I) {
    if (Bits == 8) {
      Data.push_back(static_cast<std::uint8_t>(128 + Level / 256));
    } else {
      U16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(Level)));
    }
  }
  return Data;
}

// Overwrites the rate (bytes 24 to 27) of a wave made by WaveOf.
std::vector<std::uint8_t> WithRate(std::vector<std::uint8_t> Wave, std::uint32_t Rate) {
  for (std::size_t I = 0; I < 4; ++I) Wave[24 + I] = static_cast<std::uint8_t>(Rate >> (8 * I));
  return Wave;
}

// The process's peak resident memory in bytes since the last ResetPeakMemory.
std::int64_t PeakMemory() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line)) {
    if (Line.rfind("VmHWM:", 0) == 0) return std::stoll(Line.substr(6)) * 1024;
  }
  return 0;
}

// Starts the peak over from what the process holds now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What the device played, sample by sample: loud positive, loud negative, or quiet. The
// thresholds leave room for the ringing of SDL's resampler at the edges of a sound.
enum class TLevel { Quiet, High, Low };
constexpr int Loud = 4000;

std::vector<TLevel> Played(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  const std::vector<char> Bytes{std::istreambuf_iterator<char>(In),
                                std::istreambuf_iterator<char>()};
  std::vector<TLevel> Levels;
  for (std::size_t I = 0; I + 1 < Bytes.size(); I += 2) {
    const auto Sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(Bytes[I]) |
                                                  (static_cast<std::uint8_t>(Bytes[I + 1]) << 8));
    Levels.push_back(Sample > Loud ? TLevel::High : Sample < -Loud ? TLevel::Low : TLevel::Quiet);
  }
  return Levels;
}

std::ptrdiff_t CountOf(const std::vector<TLevel>& Levels, TLevel Level) {
  return std::count(Levels.begin(), Levels.end(), Level);
}

// Device samples (both channels) of a sound of Frames frames at Rate.
std::ptrdiff_t DeviceSamples(int Frames, int Rate) {
  return static_cast<std::ptrdiff_t>(Frames) * DeviceRate / Rate * DeviceChannels;
}

class SdlSoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = fs::temp_directory_path() /
              ("sound-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FFolder);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
    FPlayer = std::make_unique<TSdlSoundPlayer>();
  }
  void TearDown() override {
    FPlayer.reset();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::error_code Ignored;
    fs::remove_all(FFolder, Ignored);
  }

  fs::path Output() const { return FFolder / "played.raw"; }

  // Waits (at most a few seconds) until what was played so far satisfies Done, then closes the
  // device, so that the file holds everything the device played.
  std::vector<TLevel> PlayedOnceDone(const std::function<bool(const std::vector<TLevel>&)>& Done) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < Deadline && !Done(Played(Output())))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    FPlayer.reset();
    return Played(Output());
  }

  // Two seconds of a loud positive level.
  static std::vector<std::uint8_t> LongSound() { return WaveOf(16, 1, 44100, 2 * 44100, 12000); }

  // After long sounds cut off at once, half a second of device time holds next to nothing of
  // them (what the device had taken before the cut): each uncut sound would fill all of it.
  void ExpectSilenceAfterCuts() {
    const std::ptrdiff_t HalfSecond = DeviceRate * DeviceChannels / 2;
    const auto Levels = PlayedOnceDone(
        [&](const std::vector<TLevel>& Now) { return std::ssize(Now) > HalfSecond; });
    EXPECT_LT(CountOf(Levels, TLevel::High), HalfSecond / 4);
    EXPECT_EQ(CountOf(Levels, TLevel::Low), 0);
  }

  fs::path FFolder;
  std::unique_ptr<TSdlSoundPlayer> FPlayer;
};

TEST_F(SdlSoundPlayerTest, PlaysAWaveConvertedToTheDevicesFormatFromItsOwnCopy) {
  // 8-bit mono at 11.025 kHz, as disc click sounds often are: 0.1 s, to its very end.
  std::vector<std::uint8_t> Wave = WaveOf(8, 1, 11025, 1103, 12000);
  FPlayer->Play(Wave);
  std::fill(Wave.begin(), Wave.end(), std::uint8_t{0});  // the player needs the image no more
  const std::ptrdiff_t Expected = DeviceSamples(1103, 11025);
  const auto Levels = PlayedOnceDone([&](const std::vector<TLevel>& Now) {
    return CountOf(Now, TLevel::High) >= Expected * 49 / 50 && std::ssize(Now) > 2 * Expected;
  });
  EXPECT_GE(CountOf(Levels, TLevel::High), Expected * 49 / 50);
  EXPECT_LE(CountOf(Levels, TLevel::High), Expected + 8);
  EXPECT_EQ(CountOf(Levels, TLevel::Low), 0);
}

TEST_F(SdlSoundPlayerTest, ANewSoundCutsOffTheOnePlaying) {
  const int LongFrames = 2 * 44100;  // 2 s
  const int ShortFrames = 4410;      // 0.1 s
  FPlayer->Play(WaveOf(16, 1, 44100, LongFrames, 12000));
  FPlayer->Play(WaveOf(16, 2, 44100, ShortFrames, -12000));
  const std::ptrdiff_t Second = DeviceSamples(ShortFrames, 44100);
  const auto Levels = PlayedOnceDone([&](const std::vector<TLevel>& Now) {
    return CountOf(Now, TLevel::Low) >= Second && std::ssize(Now) > 3 * Second;
  });
  EXPECT_EQ(CountOf(Levels, TLevel::Low), Second);
  EXPECT_LT(CountOf(Levels, TLevel::High), DeviceSamples(LongFrames, 44100) / 4);
  const auto FirstOfSecond = std::find(Levels.begin(), Levels.end(), TLevel::Low);
  EXPECT_EQ(std::find(FirstOfSecond, Levels.end(), TLevel::High), Levels.end())
      << "the first sound came back after the second";
}

TEST_F(SdlSoundPlayerTest, AnUnreadableImageCutsOffTheSoundAndIsSilence) {
  std::vector<std::uint8_t> NoSamples = WaveOf(16, 1, 44100, 0, 0);
  std::vector<std::uint8_t> CutShort = WaveOf(16, 1, 44100, 1000, 12000);
  CutShort.resize(30);  // ends inside the format chunk
  std::vector<std::uint8_t> UnknownEncoding = WaveOf(16, 1, 44100, 1000, 12000);
  UnknownEncoding[20] = 0x34;  // a format tag SDL does not decode
  UnknownEncoding[21] = 0x12;
  const std::vector<std::uint8_t> NotAWave(500, 0x5A);
  for (const std::vector<std::uint8_t>& Unreadable :
       {std::vector<std::uint8_t>{}, NotAWave, CutShort, UnknownEncoding, NoSamples}) {
    FPlayer->Play(LongSound());
    FPlayer->Play(Unreadable);
  }
  ExpectSilenceAfterCuts();
}

TEST_F(SdlSoundPlayerTest, StopCutsOffTheSound) {
  FPlayer->Stop();  // before anything played
  FPlayer->Play(LongSound());
  FPlayer->Stop();
  FPlayer->Stop();
  ExpectSilenceAfterCuts();
}

TEST_F(SdlSoundPlayerTest, PlaysALongerSoundAtAnotherRateThroughToItsEnd) {
  // 16-bit stereo at 48 kHz, 1.5 s: converted over many turns of the device.
  const int Frames = 72000;
  FPlayer->Play(WaveOf(16, 2, 48000, Frames, 12000));
  const std::ptrdiff_t Expected = DeviceSamples(Frames, 48000);
  const auto Levels = PlayedOnceDone([&](const std::vector<TLevel>& Now) {
    return CountOf(Now, TLevel::High) >= Expected * 49 / 50 &&
           std::ssize(Now) > Expected + DeviceRate * DeviceChannels / 4;
  });
  EXPECT_GE(CountOf(Levels, TLevel::High), Expected * 49 / 50);
  EXPECT_LE(CountOf(Levels, TLevel::High), Expected + 8);
  EXPECT_EQ(CountOf(Levels, TLevel::Low), 0);
}

TEST_F(SdlSoundPlayerTest, AWaveSlowerThanAnyRecordingIsSilenceInBoundedMemory) {
  // 2 KB of 8-bit mono at 1 Hz: 2000 s at the device's rate, gigabytes in SDL's converter.
  FPlayer->Play(WaveOf(8, 1, 11025, 100, 0));  // SDL and the device are there before measuring
  ResetPeakMemory();
  const std::int64_t Before = PeakMemory();
  FPlayer->Play(LongSound());
  FPlayer->Play(WithRate(WaveOf(8, 1, 1, 2000, 12000), 1));
  ExpectSilenceAfterCuts();
  EXPECT_LT(PeakMemory() - Before, std::int64_t{32} << 20);
}

TEST_F(SdlSoundPlayerTest, AWaveAtTheLowestRateIsHeardInBoundedMemory) {
  // 8-bit mono at 1 kHz, 4 s: each stretch SDL converts at once is a second at the device.
  FPlayer->Play(WaveOf(8, 1, 11025, 100, 0));
  ResetPeakMemory();
  const std::int64_t Before = PeakMemory();
  FPlayer->Play(WaveOf(8, 1, 1000, 4000, 12000));
  const auto Levels = PlayedOnceDone([&](const std::vector<TLevel>& Now) {
    return CountOf(Now, TLevel::High) > DeviceRate * DeviceChannels / 4;
  });
  EXPECT_GT(CountOf(Levels, TLevel::High), DeviceRate * DeviceChannels / 4);
  EXPECT_LT(PeakMemory() - Before, std::int64_t{32} << 20);
}

TEST_F(SdlSoundPlayerTest, WavesOfAnyRateChannelsAndLengthPlayOrAreSilenceInBoundedMemory) {
  auto ClaimsGigabytes = WaveOf(16, 1, 44100, 1000, 12000);
  for (std::size_t I = 40; I < 44; ++I) ClaimsGigabytes[I] = 0xFF;  // the data chunk's size
  auto ClaimsEverything = ClaimsGigabytes;
  for (std::size_t I = 4; I < 8; ++I) ClaimsEverything[I] = 0xFF;  // and the RIFF size
  const std::vector<std::vector<std::uint8_t>> Waves{
      WithRate(WaveOf(8, 1, 1, 4000, 12000), 1),
      WithRate(WaveOf(16, 8, 1, 500, 12000), 999),
      WaveOf(16, 8, 1000, 2000, 12000),
      WithRate(WaveOf(8, 1, 1, 100, 12000), 0),
      WithRate(WaveOf(8, 1, 1, 100, 12000), 768001),
      WithRate(WaveOf(8, 1, 1, 100, 12000), 0x7FFFFFFF),
      WithRate(WaveOf(8, 1, 1, 100, 12000), 0xFFFFFFFF),
      WaveOf(16, 1, 768000, 20000, 12000),
      WithRate(WaveOf(16, 8, 1, 20000, 12000), 4000000),
      WithRate(WaveOf(16, 1, 1, 2000, 12000), 16187648),  // past an int in SDL's resampler
      WaveOf(8, 3, 22050, 1000, 12000),
      WaveOf(8, 255, 22050, 100, 12000),
      WaveOf(32, 2, 7, 500, 12000),
      ClaimsGigabytes,
      ClaimsEverything,
  };
  FPlayer->Play(WaveOf(8, 1, 11025, 100, 0));
  ResetPeakMemory();
  const std::int64_t Before = PeakMemory();
  for (std::size_t I = 0; I < Waves.size(); ++I) {
    FPlayer->Play(Waves[I]);
    // The device converts a few turns of each.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(PeakMemory() - Before, std::int64_t{32} << 20) << I;
  }
  FPlayer->Stop();
}

TEST(SdlSoundPlayerWithoutDevice, IsSilentWithoutAnError) {
  ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  {
    TSdlSoundPlayer Player;
    Player.Stop();
    Player.Play(WaveOf(16, 1, 44100, 1000, 12000));
    Player.Play(std::vector<std::uint8_t>(100, 1));
    Player.Stop();
  }
  ::unsetenv("SDL_AUDIODRIVER");
  SUCCEED();
}

}  // namespace
}  // namespace launcher::backends::gtk::testing
