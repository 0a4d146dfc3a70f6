#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl_audio.h"

namespace keltar {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 256;

// A stretch of sound between silences.
struct Sound {
  int start, length;
  friend bool operator==(const Sound&, const Sound&) = default;
};

std::vector<Sound> Sounds(const std::vector<float>& s) {
  std::vector<Sound> sounds;
  for (int i = 0; i < int(s.size());) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < int(s.size()) && s[j] != 0) ++j;
    sounds.push_back({i, j - i});
    i = j;
  }
  return sounds;
}

void PrintTo(const Sound& r, std::ostream* os) {
  *os << "{" << r.start << ", " << r.length << "}";
}

struct Request {
  double at, hz, seconds;
};

// Renders blocks of kBlock samples, block b asked for at b x kBlock / kRate
// seconds, with the requests made at their times between the blocks.
std::vector<float> Play(const std::vector<Request>& requests, int blocks) {
  ToneMixer mixer(kRate, kBlock);
  std::vector<float> out(std::size_t(blocks) * kBlock);
  std::size_t next = 0;
  for (int b = 0; b < blocks; ++b) {
    const double t = double(b) * kBlock / kRate;
    while (next < requests.size() && requests[next].at < t) {
      mixer.Schedule(requests[next].at, requests[next].hz, requests[next].seconds);
      ++next;
    }
    mixer.Render(t, out.data() + std::size_t(b) * kBlock, kBlock);
  }
  return out;
}

TEST(ToneMixer, TonesKeepTheirLengthsAndGapsOneBlockAfterTheRequest) {
  const double click = 0.03 / 18.2;  // a fraction of a clock tick: 72.7 samples
  // Blocks are asked for every 5.8 ms; a request waits for the block after
  // the next one, placed from the time of the block before it.
  struct {
    const char* what;
    std::vector<Request> requests;
    std::vector<Sound> expected;
  } cases[] = {
      {"one tone", {{0.001, 1000, 0.1}}, {{kBlock + 44, 4410}}},
      {"a short click", {{0.0, 2000, click}}, {{kBlock, 73}}},
      // Three clicks between two device blocks keep the gaps between them.
      {"clicks within one block",
       {{0.0120, 1500, click}, {0.0140, 1500, click}, {0.0160, 1500, click}},
       {{3 * kBlock + 17, 73}, {3 * kBlock + 105, 73}, {3 * kBlock + 194, 73}}},
      // The caller starts a tone when the previous one has ended by its
      // clock; one that comes a little early still waits for it.
      {"tones back to back", {{0.0, 800, 0.01}, {0.0099, 800, 0.01}}, {{kBlock, 882}}},
      {"a frequency that cannot sound is silence of its length",
       {{0.0, 0, 0.01}, {0.0, 30000, 0.01}, {0.0, 440, 0.01}},
       {{kBlock + 882, 441}}},
      {"nothing for a tone of no length", {{0.0, 440, 0}, {0.0, 440, -1}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sounds(Play(c.requests, 40)), c.expected) << c.what;
  }
}

TEST(ToneMixer, SquareWaveAtModerateVolumeWithRampsAtBothEnds) {
  const auto s = Play({{0.0, 1000, 0.05}}, 20);
  const int start = kBlock, length = 2205;
  // Fades in and out over the ramp, full volume in between.
  for (int i = 0; i < ToneMixer::kRampSamples - 1; ++i) {
    EXPECT_LT(std::abs(s[start + i]), std::abs(s[start + i + 1])) << i;
    EXPECT_LT(std::abs(s[start + length - 1 - i]), std::abs(s[start + length - 2 - i])) << i;
  }
  EXPECT_LE(std::abs(s[start]), ToneMixer::kVolume / 8);
  // Half periods of 22.05 samples: the sign changes every 22 or 23 samples.
  int changes = 0, last = start;
  for (int i = start + 1; i < start + length; ++i) {
    EXPECT_LE(std::abs(s[i]), ToneMixer::kVolume);
    if ((s[i] > 0) != (s[i - 1] > 0)) {
      EXPECT_NEAR(i - last, 22.05, 1.0) << "at " << i;
      last = i;
      ++changes;
    }
  }
  EXPECT_EQ(changes, 99);  // 50 periods
  EXPECT_FLOAT_EQ(s[start + 100], ToneMixer::kVolume);
}

}  // namespace
}  // namespace keltar
