// The recorded games of this folder, replayed headless: each must see the
// screens its .expect file lists at the same keys and end the same way. A
// change of a rule that changes any game shows here, with the first screen
// that differs (tests/demos/record.sh records them anew after a deliberate
// change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console_font.h"
#include "platform/headless_platform.h"
#include "shell/recorded_run.h"

namespace keltar {
namespace {

namespace fs = std::filesystem;

// Collects the stems of the .rec files, once while the DemoTest cases are being registered and
// again in DemoSuite. Directory order is unspecified, so sorting keeps the case order stable. A
// folder that cannot be opened sets ec instead of throwing and gives an empty list.
std::vector<std::string> DemoNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(KELTAR_DEMOS_DIR, ec)) {
    if (f.path().extension() == ".rec") names.push_back(f.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string, so
// a missing .expect file ends at the "lists no screens" assertion.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DemoTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoTest, ReplaysAsRecorded) {
  const fs::path dir = KELTAR_DEMOS_DIR;
  const std::string name = GetParam();
  std::string error;
  const auto recording = ParseRecording(ReadAll(dir / (name + ".rec")), &error);
  ASSERT_TRUE(recording) << name << ".rec: " << error;
  // Checked before replaying, so that a recording made under other rules or data stops here
  // instead of showing up as a differing screen.
  const std::string difference = HeaderDifference(*recording, KELTAR_DATA_DIR);
  ASSERT_EQ(difference, "") << name << ".rec was recorded under other rules or data files; "
                            << "record it anew (tests/demos/record.sh)";
  const auto font = LoadConsoleFont();
  ASSERT_TRUE(font) << "no console font (Debian: console-data)";

  ScratchDataCopy scratch;
  ASSERT_TRUE(scratch.Make(KELTAR_DATA_DIR, &error, &*recording)) << error;
  HeadlessPlatform platform;
  const ReplayOutcome o = ReplayKeltar(platform, *font, scratch.path(), *recording);

  // The expected screens and ending, as `keltar --play --headless --screens` prints them.
  std::istringstream expect(ReadAll(dir / (name + ".expect")));
  std::vector<ReplayOutcome::Screen> screens;
  std::string line, ending;
  while (std::getline(expect, line)) {
    long long poll = 0;
    unsigned crc = 0;
    // Only a line that yields both numbers counts as a screen: "screen 120 00ab12cd" gives poll
    // 120 and crc 0xab12cd. Other non-empty lines overwrite the ending, so the last one wins.
    if (std::sscanf(line.c_str(), "screen %lld %x", &poll, &crc) == 2) {
      screens.push_back({poll, std::uint32_t(crc)});
    } else if (!line.empty()) {
      ending = line;
    }
  }
  ASSERT_FALSE(screens.empty()) << name << ".expect lists no screens";
  // Does not stop the test, so the loop below can still name the first differing screen.
  EXPECT_EQ(o.divergence, "") << name;
  // Only the common length is compared here; with 5 screens expected and 3 replayed alike, the
  // size check after the loop fails.
  const std::size_t n = std::min(screens.size(), o.screens.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (screens[i].poll != o.screens[i].poll || screens[i].crc != o.screens[i].crc) {
      char what[160];
      std::snprintf(what, sizeof what,
                    "screen %zu of %zu differs: expected the key at poll %lld on screen %08" PRIx32
                    ", replayed poll %lld on screen %08" PRIx32,
                    i + 1, screens.size(), screens[i].poll, screens[i].crc, o.screens[i].poll,
                    o.screens[i].crc);
      // FAIL returns from the test, so later differences are not listed.
      FAIL() << name << ": " << what;
    }
  }
  ASSERT_EQ(o.screens.size(), screens.size()) << name << ": keys taken";
  EXPECT_EQ(OutcomeLine(o), ending) << name << ": the ending";
}

INSTANTIATE_TEST_SUITE_P(Recorded, DemoTest, ::testing::ValuesIn(DemoNames()),
                         [](const auto& info) {
                           std::string n = info.param;
                           // Test names may hold only letters, digits and underscores: "game-2"
                           // becomes "game_2". Stems must stay distinct after this, as duplicate
                           // names are refused.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// An empty list would leave DemoTest without cases and nothing to fail, so this test checks for
// it.
TEST(DemoSuite, HoldsEveryRecordingWithItsExpectedEnding) {
  const auto names = DemoNames();
  EXPECT_FALSE(names.empty());
  for (const auto& n : names) {
    EXPECT_TRUE(fs::exists(fs::path(KELTAR_DEMOS_DIR) / (n + ".expect"))) << n;
  }
}

}  // namespace
}  // namespace keltar
