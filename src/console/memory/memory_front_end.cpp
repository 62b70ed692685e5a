#include "console/memory/memory_front_end.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/front_end.hpp"
#include "console/keyboard.hpp"

namespace lira {
namespace {

class memory_keys final : public console_keys {
 public:
  bool next_key(key_event& key, bool wait) override {
    if (next_ < keys_.size()) {
      key = keys_[next_++];
      return true;
    }
    if (!wait) return false;
    std::jmp_buf* jump = memory_detail::out_of_keys_jump();
    if (jump == nullptr) {
      std::fputs("memory front end: the key script ran out\n", stderr);
      std::abort();
    }
    std::longjmp(*jump, 1);
  }
  void discard_keys() override { next_ = keys_.size(); }
  void wait_for_input() override {}

  void script(std::span<const key_event> keys) {
    keys_.assign(keys.begin(), keys.end());
    next_ = 0;
  }

 private:
  std::vector<key_event> keys_;
  std::size_t next_ = 0;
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
  void present(screen_model& screen, cursor_shape, bool) override { screen.clear_changes(); }
  void write(const unsigned char* bytes, std::size_t length) override {
    collected_.append(reinterpret_cast<const char*>(bytes), length);
  }

  void set_up(const in_memory_console& setup) {
    console_ = setup.output_is_console;
    width_ = setup.width;
    height_ = setup.height;
    collected_.clear();
  }
  std::string take() { return std::exchange(collected_, {}); }

 private:
  bool console_ = true;
  int width_ = DEFAULT_SCREEN_WIDTH;
  int height_ = DEFAULT_SCREEN_HEIGHT;
  std::string collected_;
};

class memory_host final : public host {
 public:
  [[noreturn]] void exit(int status) override {
    if (observer_ != nullptr) observer_(status & 0xFF);
    _exit(status & 0xFF);
  }
  void (*observer_)(int) = nullptr;
};

struct memory_front_end {
  memory_keys keys;
  memory_bytes bytes;
  bool input_console = true;  // which of the two was scripted last
  memory_output output;
  memory_host platform;
  std::jmp_buf* jump = nullptr;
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

std::jmp_buf*& memory_detail::out_of_keys_jump() {
  return front_end().jump;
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
