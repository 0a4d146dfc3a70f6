#pragma once
// The keyboard's type-ahead buffer: 16 keystrokes, further ones are dropped.
#include <array>
#include <optional>

#include "platform/keystroke.h"

namespace keltar {

class KeyBuffer {
 public:
  static constexpr int kCapacity = 16;

  // Returns false (and drops the keystroke) when the buffer is full.
  bool Push(Keystroke k);
  std::optional<Keystroke> Pop();
  int Size() const { return size_; }
  void Clear() { head_ = size_ = 0; }

 private:
  std::array<Keystroke, kCapacity> ring_{};
  int head_ = 0;
  int size_ = 0;
};

}  // namespace keltar
