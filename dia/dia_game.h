#pragma once
// The state of one KELTAR-DIA game: the falling column, the flags of the
// play loop, the mode, the ARCADE task and the list of balls a clearing wave
// lets burst. The shared Score, RoundNumber, PlayMode and SoundOn live in the
// machine's variables.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace keltar::dia {

enum class DiaMode : std::int16_t { kMammut = 0, kArcade = 1 };

// The mode of the Dia game started last in this run (what a replay of the
// run reports it ended with).
struct DiaLastMode {
  DiaMode mode = DiaMode::kArcade;
};

// The game's number for the highscore table (DIASCR.PQ, "HIGHSCORE KELTAR-DIA")
// and its page of the instructions.
inline constexpr int kHighscoreGame = 3;
inline constexpr int kInstructionPage = 3;

// The column of three balls coming down the well.
struct FallingColumn {
  std::int16_t X = 0;  // left edge, always 32 + 24c for a column c
  std::int16_t Y = 0;  // top edge; starts at 24, grows in steps of 2
  // Colour indices 1..6 of the balls at Y, Y + 24 and Y + 48.
  std::int16_t top = 1, middle = 1, bottom = 1;
};

// Direction codes of the task and of the scan passes that find runs.
namespace direction {
inline constexpr std::int16_t kNone = 0, kHorizontal = 1, kVertical = 2, kRising = 3, kFalling = 4;
}  // namespace direction

// The ARCADE task: three balls of TaskColour in TaskDirection. Every wave
// that contains the pattern counts TasksLeft down; at a landing with
// TasksLeft at 0 or below the next task is set.
struct Task {
  std::int16_t TaskDirection = direction::kNone;
  std::int16_t TaskColour = 1;
  std::int16_t TaskPixel = 0;  // the centre colour of a ball of TaskColour
  std::int16_t TasksLeft = 5;
  std::int16_t TaskQuota = 5;
  std::int16_t TaskCounter = 0;  // tasks set in this game, 1..24 and round again
};

// A cell to burst, by the top-left corner of its tile.
struct MatchEntry {
  std::int16_t x = 0, y = 0;
};

// The balls one wave lets burst, in the order the scan found them; a ball
// on two runs is there twice, and every entry scores. Its capacity is what
// the scan can record at most, a well full of one colour; appending beyond
// it is a run-time failure (std::out_of_range), never a silent loss.
class MatchList {
 public:
  explicit MatchList(std::size_t capacity);
  void Append(int x, int y) {
    if (entries_.size() >= capacity_) throw std::out_of_range("match list full");
    entries_.push_back({std::int16_t(x), std::int16_t(y)});
  }
  void Clear() { entries_.clear(); }
  int Count() const { return int(entries_.size()); }
  // Entry i, 1-based as the list is counted.
  const MatchEntry& Entry(int i) const { return entries_.at(std::size_t(i - 1)); }
  const std::vector<MatchEntry>& entries() const { return entries_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::vector<MatchEntry> entries_;
};

// How many entries the scan records in a well full of one colour (846):
// every line it walks gives one entry per cell once it is 3 cells long.
std::size_t MostMatchEntries();

struct DiaGameState {
  explicit DiaGameState(DiaMode m) : mode(m), matches(MostMatchEntries()) {}

  DiaMode mode;
  FallingColumn column;
  std::int32_t last_wave_points = 0;  // the points of the last clearing wave
  bool falling = false;               // the column still falls
  bool paused = false;
  bool ended = false;             // game over or broken off
  std::int16_t column_count = 0;  // MAMMUT: columns since the round rose, 1..4
  Task task;
  MatchList matches;
};

}  // namespace keltar::dia
