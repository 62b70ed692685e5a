// The hand-back's record: each slot's undo runs once, in the slots' order
// whatever order the changes came in, a settled slot is left alone, a push
// into a slot replaces its undo, and a signal that runs the record while an
// undo is under way runs the others and never that one again.
#include "console/hand_back.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace lira_test {
namespace {

// What the undos did, in order: each appends its context's letter.
std::string done;

void note(void* letter) {
  done += *static_cast<const char*>(letter);
}

char display_letter = 'D';
char keyboard_letter = 'K';
char input_letter = 'I';
char other_letter = 'X';

void push_all_backwards() {
  lira::push_undo(lira::undo_slot::input_stream, note, &input_letter);
  lira::push_undo(lira::undo_slot::keyboard, note, &keyboard_letter);
  lira::push_undo(lira::undo_slot::display, note, &display_letter);
}

TEST(hand_back, runs_the_slots_in_their_order_whatever_the_order_of_the_changes) {
  done.clear();
  push_all_backwards();
  lira::run_hand_back();
  EXPECT_EQ(done, "DKI");
}

TEST(hand_back, runs_each_undo_once) {
  done.clear();
  push_all_backwards();
  lira::run_hand_back();
  lira::run_hand_back();
  EXPECT_EQ(done, "DKI");
  EXPECT_FALSE(lira::undo_armed(lira::undo_slot::display));
}

TEST(hand_back, leaves_a_settled_slot_alone) {
  done.clear();
  push_all_backwards();
  lira::settle_undo(lira::undo_slot::display);
  lira::run_hand_back();
  EXPECT_EQ(done, "KI");
}

TEST(hand_back, runs_only_the_slots_asked_for) {
  done.clear();
  push_all_backwards();
  lira::run_hand_back(lira::undo_slot::display, lira::undo_slot::display);
  EXPECT_EQ(done, "D");
  lira::run_hand_back(lira::undo_slot::keyboard, lira::undo_slot::input_stream);
  EXPECT_EQ(done, "DKI");
}

TEST(hand_back, a_push_into_a_slot_replaces_its_undo_and_arms_it_again) {
  done.clear();
  push_all_backwards();
  lira::run_hand_back();
  // A front end started anew, as the tests and the fuzzers start one.
  for (int start = 0; start < 100; ++start)
    lira::push_undo(lira::undo_slot::keyboard, note, &keyboard_letter);
  lira::push_undo(lira::undo_slot::keyboard, note, &other_letter);
  EXPECT_TRUE(lira::undo_armed(lira::undo_slot::keyboard));
  lira::run_hand_back();
  EXPECT_EQ(done, "DKIX");
}

// The display's undo is interrupted by an ending signal, whose handler runs
// the record as every ending does.
void on_signal(int) {
  done += '(';
  lira::run_hand_back();
  done += ')';
}

// Raises the signal the first time only, so that a record that ran it twice
// shows in `done` instead of raising for ever.
void display_interrupted(void*) {
  static bool raised = false;
  done += 'D';
  if (!raised) {
    raised = true;
    std::raise(SIGUSR1);
  }
  done += 'd';
}

TEST(hand_back, a_signal_during_an_undo_runs_the_others_and_not_that_one_again) {
  done.clear();
  struct sigaction action {};
  struct sigaction found {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, &found);
  push_all_backwards();
  lira::push_undo(lira::undo_slot::display, display_interrupted);
  lira::run_hand_back();
  sigaction(SIGUSR1, &found, nullptr);
  EXPECT_EQ(done, "D(KI)d");
}

}  // namespace
}  // namespace lira_test
