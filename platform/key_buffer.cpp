/*
 * Keeps pending keystrokes in a ring: the oldest sits at head_, the next free slot at head_ +
 * size_, modulo kCapacity.
 */
#include "platform/key_buffer.h"

namespace keltar {

bool KeyBuffer::Push(Keystroke k) {
  if (size_ == kCapacity) return false;
  ring_[(head_ + size_) % kCapacity] = k;
  ++size_;
  return true;
}

std::optional<Keystroke> KeyBuffer::Pop() {
  if (size_ == 0) return std::nullopt;
  Keystroke k = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return k;
}

}  // namespace keltar
