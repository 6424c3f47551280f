#pragma once

#include <algorithm>
#include <vector>

namespace game {

// The board routers' stack of opened boards (the back of the vector is the top).
template <typename Board>
bool StackHolds(const std::vector<Board>& stack, Board board) {
  return std::find(stack.begin(), stack.end(), board) != stack.end();
}

// Unwinds to `topBoard`: pops entries (the last popped into `popped`) until it has been popped,
// then pushes it back; nothing when the stack does not hold it.
template <typename Board>
void UnwindStackTo(std::vector<Board>& stack, Board topBoard, Board& popped) {
  if (!StackHolds(stack, topBoard)) return;
  do {
    popped = stack.back();
    stack.pop_back();
  } while (popped != topBoard);
  stack.push_back(topBoard);
}

// The banner rule of a router: shown for a board 0..count-1 whose bit is set in `mask`.
inline bool BannerBit(unsigned mask, int board, int count) {
  return board >= 0 && board < count && ((mask >> board) & 1u) != 0;
}

}  // namespace game
