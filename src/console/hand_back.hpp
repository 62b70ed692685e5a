// The hand-back: what the run changed outside the program (the terminal's
// settings and modes, the cursor's style, the Windows console's code pages
// and modes, a redirected file's offset), each change with its undo, in one
// fixed record. Whoever makes a change pushes its undo beside it; every
// ending, normal or from a signal handler, runs the same record, so there is
// no second, signal-safe copy of a restore.
//
// The record is plain data (a fixed array, sig_atomic_t flags): a signal
// handler may read it at any point of the main flow, and running it
// allocates nothing. The undos themselves use async-signal-safe calls only.
#pragma once

#include <csignal>
#include <cstddef>

namespace lira {

// Puts one change back; `context` is what was pushed with it.
using undo_function = void (*)(void* context);

// Where an undo stands in the record, which is the order the hand-back runs
// them in: the display first (its bytes still meet the terminal in the
// run's mode), then the keyboard's settings, then standard input's place.
// One undo a slot: a front end started anew (the tests, the fuzzers) pushes
// into the same slot again.
enum class undo_slot { display, keyboard, input_stream };
inline constexpr std::size_t UNDO_SLOTS = 3;

// Records the undo of a change, beside the change: pushed before the change
// is made, it also covers a signal that comes while it is being made (the
// undo then finds how far the change got).
void push_undo(undo_slot slot, undo_function undo, void* context = nullptr);
// The change is back already (the normal ending's last frame put it back
// with what only the main flow knows): the hand-back leaves the slot alone.
void settle_undo(undo_slot slot);
// Whether the slot's undo is still to run.
bool undo_armed(undo_slot slot);
// Runs every undo still armed from slot `first` to slot `last`, once, in
// the slots' order, and disarms it. Async-signal-safe, and safe to run again
// or from a signal that interrupts it: an undo begun is not run a second
// time. Every ending runs the whole record: console_end the display's slot
// after its last frame, keyboard_end the others; an ending by signal after
// the collected output.
void run_hand_back(undo_slot first = undo_slot::display, undo_slot last = undo_slot::input_stream);

}  // namespace lira
