#include "console/hand_back.hpp"

#include <atomic>

namespace lira {
namespace {

struct undo_step {
  undo_function undo = nullptr;
  void* context = nullptr;
  volatile std::sig_atomic_t armed = 0;
};

undo_step steps[UNDO_SLOTS];

undo_step& step_of(undo_slot slot) {
  return steps[static_cast<std::size_t>(slot)];
}

}  // namespace

void push_undo(undo_slot slot, undo_function undo, void* context) {
  undo_step& step = step_of(slot);
  // The same undo again (a start after the attach, a front end started
  // anew) only arms it: it never stops covering a signal on the way.
  if (step.undo == undo && step.context == context) {
    step.armed = 1;
    return;
  }
  // Disarmed while it changes, so that a signal never runs half a step.
  step.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  step.undo = undo;
  step.context = context;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  step.armed = 1;
}

void settle_undo(undo_slot slot) {
  step_of(slot).armed = 0;
}

bool undo_armed(undo_slot slot) {
  return step_of(slot).armed != 0;
}

void run_hand_back(undo_slot first, undo_slot last) {
  for (auto slot = static_cast<std::size_t>(first); slot <= static_cast<std::size_t>(last);
       ++slot) {
    undo_step& step = steps[slot];
    if (step.armed == 0) continue;
    step.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    step.undo(step.context);
  }
}

}  // namespace lira
