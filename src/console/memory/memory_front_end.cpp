#include "console/memory/memory_front_end.hpp"

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/front_end.hpp"
#include "console/keyboard.hpp"

namespace lira {
namespace {

// Where the run_until_keys_run_out under way goes back to when a wait for a
// key after the script ends it; none outside such a run.
std::jmp_buf* run_out_of_keys = nullptr;

class memory_host final : public host {
 public:
  [[noreturn]] void exit(int status) override {
    if (observer_ != nullptr) observer_(status & 0xFF);
    _exit(status & 0xFF);
  }
  // The run waits for a key that will never come: it ends here, as a
  // process ends, with nothing unwound. The frames from the run's start to
  // this wait are left at once; they hold nothing that needs a destructor
  // (the core keeps its strings in the string space and its line in the
  // runtime), so nothing of the run stays behind.
  [[noreturn]] void end_run_out_of_keys() {
    if (run_out_of_keys == nullptr) {
      std::fputs("memory front end: the key script ran out\n", stderr);
      std::abort();
    }
    std::longjmp(*run_out_of_keys, 1);
  }
  void (*observer_)(int) = nullptr;
};

class memory_keys final : public console_keys {
 public:
  explicit memory_keys(memory_host& platform) : platform_(platform) {}
  bool next_key(key_event& key, bool wait) override {
    if (next_ < keys_.size()) {
      key = keys_[next_++];
      return true;
    }
    if (!wait) return false;
    if (typed_at_the_wait()) return next_key(key, false);
    platform_.end_run_out_of_keys();
  }
  void discard_keys() override { next_ = keys_.size(); }
  // The script holds every key that will ever come. Once it has run out,
  // a wait wakes once with nothing there (as a real one may), and the next
  // ends the run.
  void wait_for_input() override {
    if (next_ < keys_.size() || typed_at_the_wait()) return;
    if (woken_idle_) platform_.end_run_out_of_keys();
    woken_idle_ = true;
  }

  void script(std::span<const key_event> keys) {
    keys_.assign(keys.begin(), keys.end());
    later_.clear();
    next_ = 0;
    woken_idle_ = false;
  }
  void script_later(std::span<const key_event> keys) { later_.assign(keys.begin(), keys.end()); }

 private:
  // The keys typed once the core waits with none typed ahead come now.
  bool typed_at_the_wait() {
    if (later_.empty()) return false;
    keys_.insert(keys_.end(), later_.begin(), later_.end());
    later_.clear();
    return true;
  }

  memory_host& platform_;
  std::vector<key_event> keys_;
  std::vector<key_event> later_;  // typed once the core waits with none typed
  std::size_t next_ = 0;
  bool woken_idle_ = false;
};

class memory_bytes final : public input_bytes {
 public:
  int next_byte() override {
    if (next_ == bytes_.size()) return -1;
    return static_cast<unsigned char>(bytes_[next_++]);
  }
  std::span<const unsigned char> buffered_bytes() override {
    return {reinterpret_cast<const unsigned char*>(bytes_.data()) + next_, bytes_.size() - next_};
  }
  void consume_bytes(std::size_t count) override { next_ += count; }
  int take_buffered_byte() override { return next_byte(); }

  void script(const std::string& bytes) {
    bytes_ = bytes;
    next_ = 0;
  }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
};

class memory_output final : public output_sink {
 public:
  bool is_console() const override { return console_; }
  void start(int& width, int& height, screen_position&) override {
    width = width_;
    height = height_;
  }
  void present(screen_model& screen, cursor_shape wanted, bool place_cursor) override {
    display_.shape = wanted;
    display_.cursor_placed = place_cursor;
    ++display_.presents;
    screen.clear_changes();
  }
  void raw_written() override { ++display_.raw_writes; }
  void write(const unsigned char* bytes, std::size_t length) override {
    collected_.append(reinterpret_cast<const char*>(bytes), length);
    ++display_.writes;
    display_.written_at_last_write = collected_.size();
  }
  void end(screen_model& screen) override {
    screen.clear_changes();
    display_.shape = cursor_shape::hidden;
    display_.ended = true;
  }

  void set_up(const in_memory_console& setup) {
    console_ = setup.output_is_console;
    width_ = setup.width;
    height_ = setup.height;
    collected_.clear();
    display_ = {};
  }
  std::string take() { return std::exchange(collected_, {}); }
  const memory_display& display() const { return display_; }

 private:
  memory_display display_;
  bool console_ = true;
  int width_ = DEFAULT_SCREEN_WIDTH;
  int height_ = DEFAULT_SCREEN_HEIGHT;
  std::string collected_;
};

struct memory_front_end {
  memory_host platform;
  memory_keys keys{platform};
  memory_bytes bytes;
  bool input_console = true;  // which of the two was scripted last
  memory_output output;
};

// Never destroyed: an ending may still reach it while objects are torn down.
memory_front_end& front_end() {
  static memory_front_end* const instance = new memory_front_end();
  return *instance;
}

// Attaches the input scripted last, and the output as set up last.
void attach() {
  memory_front_end& memory = front_end();
  if (memory.input_console) {
    attach_front_end(memory.keys, memory.output, memory.platform);
  } else {
    attach_front_end(memory.bytes, memory.output, memory.platform);
  }
}

}  // namespace

const memory_display& memory_display_record() {
  return front_end().output.display();
}

bool memory_detail::run_until_keys_run_out(void (*step)(void*), void* context) {
  std::jmp_buf run;
  std::jmp_buf* const outer = run_out_of_keys;
  run_out_of_keys = &run;
  if (setjmp(run) != 0) {
    run_out_of_keys = outer;
    return false;
  }
  step(context);
  run_out_of_keys = outer;
  return true;
}

void console_start_in_memory(const in_memory_console& setup) {
  front_end().output.set_up(setup);
  attach();
  console_start_anew();
}

std::string take_redirected_output() {
  write_out_collected();
  return front_end().output.take();
}

void keyboard_start_scripted(std::span<const key_event> keys) {
  front_end().keys.script(keys);
  front_end().input_console = true;
  attach();
  keyboard_start_anew();
}

void keyboard_script_typed_at_the_wait(std::span<const key_event> keys) {
  front_end().keys.script_later(keys);
}

void keyboard_start_redirected_bytes(const std::string& bytes) {
  front_end().bytes.script(bytes);
  front_end().input_console = false;
  attach();
  keyboard_start_anew();
}

void observe_memory_exit(void (*observer)(int status)) {
  front_end().platform.observer_ = observer;
}

}  // namespace lira
