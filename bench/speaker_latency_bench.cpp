// The speaker against a PulseAudio sound server: how long a tone takes from
// the call that starts it to its first sample in what the server plays, and
// how often the program wakes while clicks play.
//
//   build/bench/speaker_latency_bench [TONES]
//
// The speaker is the real back end's (platform/speaker.h), which chooses its
// way out as in the game: with SDL_AUDIODRIVER=pulseaudio SDL's PulseAudio
// driver, without SDL_AUDIODRIVER the ALSA speaker on ALSA's default device
// (make that the server's with an ALSA config whose pcm.!default is of type
// pulse, named by ALSA_CONFIG_PATH). The server's default sink must be a
// null sink (module-null-sink): its monitor is recorded in small fragments,
// and a tone's first sample is timed by the fragment it arrives in, less
// what the recording held beyond it (the server's latency query).
//
// 1. TONES clicks (default 20) of 2.2 ms at 2000 Hz, each after 0.3 s of
//    silence: the time from Play to the first sample, median and most.
// 2. A tone of 1 s (far longer than the ALSA speaker's buffer): how much of
//    it was played; and later, without the recording, the wake-ups of the
//    other threads while such a tone plays.
// 3. Without the recording: Ball's clicks (2.2 ms every 66.7 ms) for 5 s:
//    wake-ups a second of the threads other than the main thread (the
//    speaker's, and the sound server client's), and how long a Play took.
#include <pulse/simple.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/wakeups.h"
#include "platform/speaker.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFragment = 64;  // samples

void SleepFor(double seconds) {
  timespec ts{};
  ts.tv_sec = time_t(seconds);
  ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
  clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
}

// Records the default sink's monitor; tells when sound first came after a
// given time.
class Monitor {
 public:
  bool Open() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = kFragment * sizeof(float);
    int error = 0;
    pa_ = pa_simple_new(nullptr, "speaker_latency_bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                        "monitor", &spec, nullptr, &attr, &error);
    if (pa_ == nullptr) return false;
    reader_ = std::thread([this] { Read(); });
    return true;
  }
  ~Monitor() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (pa_ != nullptr) pa_simple_free(pa_);
  }
  void Arm(double after) {
    std::lock_guard lock(mutex_);
    after_ = after;
    heard_ = -1;
    sounding_ = 0;
  }
  // Samples of sound played since the armed time.
  long Sounding() {
    std::lock_guard lock(mutex_);
    return sounding_;
  }
  // When the first sound after the armed time was played; -1 if none yet.
  double Heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  void Read() {
    float block[kFragment];
    while (!stop_) {
      if (pa_simple_read(pa_, block, sizeof block, nullptr) < 0) return;
      // What the recording still holds beyond this fragment came later.
      const double held = double(pa_simple_get_latency(pa_, nullptr)) * 1e-6;
      const double now = keltar::MonotonicSeconds();
      std::lock_guard lock(mutex_);
      if (after_ < 0) continue;
      sounding_ += std::count_if(block, block + kFragment, [](float v) { return v != 0; });
      if (heard_ >= 0) continue;
      for (int i = 0; i < kFragment; ++i) {
        if (block[i] != 0) {
          // The fragment's last sample was played `held` ago; sample i before it.
          heard_ = std::max(after_, now - held - double(kFragment - i) / kRate);
          break;
        }
      }
    }
  }

  pa_simple* pa_ = nullptr;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  double after_ = -1, heard_ = -1;
  long sounding_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int tones = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  std::printf("speaker: %s\n", driver != nullptr && *driver ? "SDL audio (SDL_AUDIODRIVER)"
                                                            : "ALSA, default device");
  keltar::Speaker speaker;
  {
    Monitor monitor;
    if (!monitor.Open()) {
      std::fprintf(stderr, "speaker_latency_bench: no PulseAudio server to record from\n");
      return 2;
    }
    speaker.Play(0, 0.01);  // opens the device: the first tone is not timed
    SleepFor(0.5);
    std::vector<double> latencies;
    for (int i = 0; i < tones; ++i) {
      const double t0 = keltar::MonotonicSeconds();
      monitor.Arm(t0);
      speaker.Play(2000, 0.04 / 18.2);
      SleepFor(0.3);
      const double heard = monitor.Heard();
      if (heard >= 0) latencies.push_back(heard - t0);
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
      std::printf("latency: no tone was heard\n");
    } else {
      std::printf(
          "latency from Play to the first sample played: median %.1f ms, most %.1f ms"
          " (%zu of %d tones heard)\n",
          latencies[latencies.size() / 2] * 1e3, latencies.back() * 1e3, latencies.size(), tones);
    }
    // A tone far longer than the ALSA speaker's buffer, written as it plays.
    monitor.Arm(keltar::MonotonicSeconds());
    speaker.Play(440, 1.0);
    SleepFor(1.3);
    std::printf("a tone of 1 s: %.3f s of it played\n", double(monitor.Sounding()) / kRate);
  }
  const keltar::bench::Wakeups w0 = keltar::bench::CountWakeups();
  const double t0 = keltar::MonotonicSeconds();
  std::vector<double> calls;
  for (int i = 0; i < 75; ++i) {
    const double c0 = keltar::MonotonicSeconds();
    speaker.Play(1200, 0.04 / 18.2);
    calls.push_back(keltar::MonotonicSeconds() - c0);
    SleepFor(1 / 15.0);
  }
  const keltar::bench::Wakeups w1 = keltar::bench::CountWakeups();
  const double seconds = keltar::MonotonicSeconds() - t0;
  std::sort(calls.begin(), calls.end());
  std::printf(
      "clicks for %.1f s: %.1f wake-ups a second beside the main thread; a Play call took"
      " %.3f ms (median), %.3f ms at most\n",
      seconds, double((w1.process - w0.process) - (w1.thread - w0.thread)) / seconds,
      calls[calls.size() / 2] * 1e3, calls.back() * 1e3);
  const keltar::bench::Wakeups l0 = keltar::bench::CountWakeups();
  speaker.Play(440, 1.0);
  SleepFor(1.3);
  const keltar::bench::Wakeups l1 = keltar::bench::CountWakeups();
  std::printf("a tone of 1 s again: %ld wake-ups beside the main thread\n",
              (l1.process - l0.process) - (l1.thread - l0.thread));
  speaker.Close();
  return 0;
}
