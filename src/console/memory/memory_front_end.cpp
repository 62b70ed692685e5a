#include "console/memory/memory_front_end.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/front_end.hpp"
#include "console/keyboard.hpp"
#include "console/runtime.hpp"

namespace lira {
namespace {

class memory_keys final : public key_source {
 public:
  bool is_console() const override { return console_; }
  bool next_key(key_event& key, bool wait) override {
    if (next_ < keys_.size()) {
      key = keys_[next_++];
      return true;
    }
    if (!wait) return false;
    if (!later_.empty()) {
      // Typed while the core waits: they come now.
      keys_.insert(keys_.end(), later_.begin(), later_.end());
      later_.clear();
      key = keys_[next_++];
      return true;
    }
    std::jmp_buf* jump = memory_detail::out_of_keys_jump();
    if (jump == nullptr) {
      std::fputs("memory front end: the key script ran out\n", stderr);
      std::abort();
    }
    std::longjmp(*jump, 1);
  }
  void discard_keys() override {
    if (console_) next_ = keys_.size();
  }
  int next_byte() override {
    if (next_ == bytes_.size()) return -1;
    return static_cast<unsigned char>(bytes_[next_++]);
  }
  std::span<const unsigned char> buffered_bytes() override {
    return {reinterpret_cast<const unsigned char*>(bytes_.data()) + next_, bytes_.size() - next_};
  }
  void consume_bytes(std::size_t count) override { next_ += count; }

  void script(std::span<const key_event> keys) {
    console_ = true;
    keys_.assign(keys.begin(), keys.end());
    later_.clear();
    bytes_.clear();
    next_ = 0;
  }
  void script_later(std::span<const key_event> keys) { later_.assign(keys.begin(), keys.end()); }
  void script(const std::string& bytes) {
    console_ = false;
    keys_.clear();
    bytes_ = bytes;
    next_ = 0;
  }

 private:
  bool console_ = true;
  std::vector<key_event> keys_;
  std::vector<key_event> later_;  // typed once the core waits with none typed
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
  void present(screen_model& screen, cursor_shape wanted, bool) override {
    presented_ = wanted;
    screen.clear_changes();
  }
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
  cursor_shape presented() const { return presented_; }

 private:
  cursor_shape presented_ = cursor_shape::hidden;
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
  memory_output output;
  memory_host platform;
  std::jmp_buf* jump = nullptr;
};

// Never destroyed: an ending may still reach it while objects are torn down.
memory_front_end& front_end() {
  static memory_front_end* const instance = new memory_front_end();
  return *instance;
}

void attach() {
  memory_front_end& memory = front_end();
  if (core().keys != &memory.keys) attach_front_end(memory.keys, memory.output, memory.platform);
}

}  // namespace

std::jmp_buf*& memory_detail::out_of_keys_jump() {
  return front_end().jump;
}

void console_start_in_memory(const in_memory_console& setup) {
  attach();
  front_end().output.set_up(setup);
  // Made anew in place, default-initialized: the redirected buffer's 64 KB
  // are not cleared or copied (only its length counts).
  console_state& console = core().console;
  std::destroy_at(&console);
  ::new (static_cast<void*>(&console)) console_state;
  console_start();
}

const screen_model& console_screen() {
  return core().console.screen;
}

std::string take_redirected_output() {
  write_out_collected();
  return front_end().output.take();
}

void keyboard_start_scripted(std::span<const key_event> keys) {
  attach();
  front_end().keys.script(keys);
  core().keyboard = keyboard_state{};
  keyboard_start();
}

void keyboard_script_typed_at_the_wait(std::span<const key_event> keys) {
  front_end().keys.script_later(keys);
}

cursor_shape presented_cursor_shape() {
  return front_end().output.presented();
}

void keyboard_start_redirected_bytes(const std::string& bytes) {
  attach();
  front_end().keys.script(bytes);
  core().keyboard = keyboard_state{};
  keyboard_start();
}

void observe_memory_exit(void (*observer)(int status)) {
  front_end().platform.observer_ = observer;
}

}  // namespace lira
