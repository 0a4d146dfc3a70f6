// The speaker as it sounds: tones recorded through SDL's disk audio driver,
// which writes every sample the device plays into a pipe read here, and
// through ALSA's file plugin, which writes every sample the ALSA speaker
// writes into a file. The SDL device is opened by a tone and closed after a
// short silence, so the recording holds only what was played while it was
// open.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/alsa_speaker.h"
#include "platform/sdl_audio.h"
#include "tests/platform_sdl/scoped_env.h"

namespace keltar {
namespace {

// Reads everything written into a pipe until its last writer closes it.
class PipeRecorder {
 public:
  PipeRecorder() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    reader_ = std::thread([this] {
      char buffer[4096];
      ssize_t n;
      while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) bytes_.append(buffer, std::size_t(n));
    });
  }
  ~PipeRecorder() { Stop(); }
  // Where SDL may open the pipe as a file of its own.
  std::string Path() const { return "/dev/fd/" + std::to_string(fds_[1]); }
  // The samples written, once every writer has closed the pipe.
  std::vector<float> Stop() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
    if (reader_.joinable()) reader_.join();
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
    std::vector<float> samples(bytes_.size() / sizeof(float));
    std::memcpy(samples.data(), bytes_.data(), samples.size() * sizeof(float));
    return samples;
  }

 private:
  int fds_[2] = {-1, -1};
  std::string bytes_;
  std::thread reader_;
};

// The threads of this process whose names start so ("" counts them all).
int Threads(const std::string& prefix) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    std::getline(in, name);
    if (name.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

// The SDL audio threads this process has now.
int AudioThreads() {
  return Threads("SDLAudio");
}

// Whether the process comes to have n SDL audio threads within a while (a
// new one names itself once it runs).
bool AudioThreadsBecome(int n) {
  for (int i = 0; i < 100; ++i) {
    if (AudioThreads() == n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A stretch of sound between silences.
struct Heard {
  std::size_t start = 0, length = 0;
  double hz = 0;
};

std::vector<Heard> Tones(const std::vector<float>& s, int rate) {
  std::vector<Heard> out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    Heard h{i, 0, 0};
    int flips = 0;
    std::size_t j = i;
    for (; j < s.size() && s[j] != 0; ++j) {
      if (j > i && (s[j] > 0) != (s[j - 1] > 0)) ++flips;
    }
    h.length = j - i;
    h.hz = flips / 2.0 / (double(h.length) / rate);
    out.push_back(h);
    i = j;
  }
  return out;
}

// Lets the speaker look at its silence until it has closed the device.
bool ClosesWithin(SdlSpeaker& speaker, double seconds) {
  const double end = MonotonicSeconds() + seconds;
  while (MonotonicSeconds() < end) {
    speaker.CloseIfIdle(MonotonicSeconds());
    if (!speaker.Available()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// What an SDL speaker plays through SDL's disk driver while `play` uses it.
template <typename Play>
std::vector<float> RecordedThroughSdl(Play play) {
  PipeRecorder recorder;
  {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    const std::string path = recorder.Path();
    env.Set("SDL_DISKAUDIOFILE", path.c_str());
    SdlSpeaker speaker;
    play(speaker);
    speaker.Close();
  }
  return recorder.Stop();
}

TEST(SpeakerRecording, TonesKeepPitchLengthAndOrderWhileTheDeviceSleepsBetween) {
  const std::vector<float> samples = RecordedThroughSdl([](SdlSpeaker& speaker) {
    speaker.Play(440, 0.1);
    ASSERT_TRUE(speaker.Available()) << SDL_GetError();
    EXPECT_TRUE(AudioThreadsBecome(1));
    // Played out, then a short silence: the device and its thread go.
    EXPECT_TRUE(ClosesWithin(speaker, 0.1 + SdlSpeaker::kIdleSeconds + 0.5));
    EXPECT_TRUE(AudioThreadsBecome(0));
    // Two tones with a gap shorter than the silence: one opening.
    speaker.Play(880, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    speaker.CloseIfIdle(MonotonicSeconds());
    EXPECT_TRUE(speaker.Available());
    speaker.Play(660, 0.05);
    EXPECT_TRUE(ClosesWithin(speaker, 0.05 + SdlSpeaker::kIdleSeconds + 0.5));
  });
  const int rate = 44100;  // the disk driver plays what is asked for
  const std::vector<Heard> tones = Tones(samples, rate);
  ASSERT_EQ(tones.size(), 3u);
  const double want_hz[] = {440, 880, 660}, want_s[] = {0.1, 0.05, 0.05};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(tones[k].hz, want_hz[k], want_hz[k] * 0.02);
    EXPECT_NEAR(double(tones[k].length), want_s[k] * rate, 2);
    // No click at either edge: the tone rises from and falls back to
    // silence over its first and last samples.
    const std::size_t a = tones[k].start, b = a + tones[k].length - 1;
    const float step = ToneMixer::kVolume / ToneMixer::kRampSamples;
    for (int i = 0; i < ToneMixer::kRampSamples; ++i) {
      EXPECT_NEAR(std::fabs(samples[a + i]), step * float(i + 1), 1e-6f) << "start " << i;
      EXPECT_NEAR(std::fabs(samples[b - i]), step * float(i + 1), 1e-6f) << "end " << i;
    }
  }
  // The first tone opened the device: it sounds one device block after the
  // opening (about 6 ms). On a loaded machine the device's thread may come a
  // block or two late, so the bound here only catches a tone put behind a
  // stretch of silence; how soon tones start is measured by
  // bench/speaker_latency_bench.
  EXPECT_LE(double(tones[0].start) / rate, 0.030);
  // (The two tones of one opening are heard apart above; how long a silence
  // the file holds between them depends on how often the disk driver's
  // thread got to run meanwhile, so it is not measured here.)
}

struct Asked {
  double hz, seconds;
};

// Tones as the game asks for them, each when the one before has ended, with
// silent tones between them (a frequency of 0). The first two are longer
// than the ALSA speaker's buffer.
const Asked kTune[] = {{440, 0.1},          {0, 0.005},  {880, 0.05},
                       {0, 0.005},          {660, 0.02}, {0, 0.005},
                       {2000, 0.03 / 18.2}, {0, 0.01},   {1500, 0.03 / 18.2}};

template <typename Speaker>
void PlayTune(Speaker& speaker) {
  for (const Asked& a : kTune) {
    speaker.Play(a.hz, a.seconds);
    std::this_thread::sleep_for(std::chrono::duration<double>(a.seconds + 0.03));
  }
}

std::vector<float> ReadFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(SpeakerRecording, WrittenThroughAlsaTheTonesAreTheSamplesSdlPlays) {
  const std::vector<float> sdl = RecordedThroughSdl([](SdlSpeaker& speaker) { PlayTune(speaker); });

  char dir[] = "/tmp/keltar_alsa_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/tones.raw";
  std::vector<float> alsa;
  {
    // The file plugin passes what is written on to the null device, which
    // takes it at once: the recording has the tones and the silences of
    // the silent tones, without the pauses between the tones.
    AlsaSpeaker speaker("file:FILE='" + file + "',FORMAT=raw");
    ASSERT_TRUE(speaker.Open());
    ASSERT_EQ(speaker.rate(), 44100u);
    PlayTune(speaker);
    speaker.Close();
    alsa = ReadFloats(file);
  }
  std::filesystem::remove_all(dir);

  const std::vector<Heard> heard = Tones(alsa, 44100), before = Tones(sdl, 44100);
  ASSERT_EQ(heard.size(), 5u);
  ASSERT_EQ(before.size(), heard.size());
  for (std::size_t k = 0; k < heard.size(); ++k) {
    SCOPED_TRACE(k);
    const Asked& a = kTune[2 * k];
    EXPECT_NEAR(double(heard[k].length), a.seconds * 44100, 1);
    // (Counted in sign changes: a click's few periods give it within one.)
    EXPECT_NEAR(heard[k].hz, a.hz, a.hz * 0.02 + 0.5 * 44100 / double(heard[k].length));
    // Sample for sample what SDL played: pitch, length, ramps and volume.
    ASSERT_EQ(heard[k].length, before[k].length);
    EXPECT_TRUE(std::equal(alsa.begin() + long(heard[k].start),
                           alsa.begin() + long(heard[k].start + heard[k].length),
                           sdl.begin() + long(before[k].start)));
    // Each silent tone is silence of its length.
    if (k > 0) {
      const std::size_t gap = heard[k].start - (heard[k - 1].start + heard[k - 1].length);
      EXPECT_NEAR(double(gap), kTune[2 * k - 1].seconds * 44100, 1);
    }
  }
}

}  // namespace
}  // namespace keltar
