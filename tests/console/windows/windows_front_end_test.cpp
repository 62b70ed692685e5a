// The console's keys through windows_keys, fed by a scripted source of key
// records: a record with a repeat count N is N keys, records that make no
// key are passed over, a wait's record is the next key, and discarding drops
// the repeats not yet taken.
#include "console/windows/windows_front_end.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

namespace lira {
namespace {

class scripted_records final : public key_record_source {
 public:
  scripted_records(std::initializer_list<INPUT_RECORD> records) : records_(records) {}

  void start() override {}
  bool next_record(INPUT_RECORD& record, bool) override {
    if (records_.empty()) return false;
    record = records_.front();
    records_.pop_front();
    return true;
  }
  void discard_records() override { records_.clear(); }

 private:
  std::deque<INPUT_RECORD> records_;
};

INPUT_RECORD typed(WCHAR character, WORD repeat_count, BOOL down = TRUE) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = down;
  key.wRepeatCount = repeat_count;
  key.wVirtualKeyCode = static_cast<WORD>(character);  // the digit keys: VK_0 to VK_9
  key.uChar.UnicodeChar = character;
  return record;
}

INPUT_RECORD special(WORD virtual_key, WORD repeat_count) {
  INPUT_RECORD record = typed(0, repeat_count);
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  return record;
}

INPUT_RECORD focus() {
  INPUT_RECORD record{};
  record.EventType = FOCUS_EVENT;
  return record;
}

// Every key the records give, each asked for without waiting, then with.
std::vector<key_event> keys_of(windows_keys& keys) {
  std::vector<key_event> taken;
  key_event key;
  while (keys.next_key(key, false) || keys.next_key(key, true)) taken.push_back(key);
  return taken;
}

std::vector<key_event> times(int count, key_event key) {
  return std::vector<key_event>(static_cast<std::size_t>(count), key);
}

TEST(windows_keys, a_record_with_repeat_count_n_gives_n_keys) {
  // (a count of 0 is taken as a key typed once)
  for (const WORD count : std::initializer_list<WORD>{0, 1, 2, 5}) {
    scripted_records records{typed(L'7', count), typed(L'6', 1)};
    windows_keys keys(records);
    std::vector<key_event> expected = times(count == 0 ? 1 : count, {'7', 0});
    expected.push_back({'6', 0});
    EXPECT_EQ(keys_of(keys), expected) << "repeat count " << count;
  }
}

TEST(windows_keys, repeats_of_special_keys_and_releases) {
  scripted_records records{special(VK_LEFT, 3), typed(L'7', 4, FALSE), focus(), typed(L'1', 2)};
  windows_keys keys(records);
  std::vector<key_event> expected = times(3, special_key(scan::LEFT));
  expected.push_back({'1', 0});
  expected.push_back({'1', 0});
  EXPECT_EQ(keys_of(keys), expected);
}

TEST(windows_keys, the_record_a_wait_read_is_the_next_key_with_its_repeats) {
  scripted_records records{typed(L'4', 2), typed(L'5', 1)};
  windows_keys keys(records);
  keys.wait_for_input();
  keys.wait_for_input();  // a record already read: no other
  EXPECT_EQ(keys_of(keys), (std::vector<key_event>{{'4', 0}, {'4', 0}, {'5', 0}}));
}

TEST(windows_keys, discarding_drops_the_repeats_not_taken) {
  scripted_records records{typed(L'9', 5), typed(L'8', 1)};
  windows_keys keys(records);
  key_event key;
  ASSERT_TRUE(keys.next_key(key, false));
  keys.discard_keys();
  EXPECT_FALSE(keys.next_key(key, false));
  EXPECT_FALSE(keys.next_key(key, true));
}

}  // namespace
}  // namespace lira
