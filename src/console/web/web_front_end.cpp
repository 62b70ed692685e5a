#include "console/web/web_front_end.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "console/front_end.hpp"
#include "console/redirected/stream_io.hpp"
#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/key_decoder.hpp"
#include "console/terminal/sequences/painting_sink.hpp"
#include "console/web/web_imports.hpp"

namespace lira {
namespace {

class web_screen final : public painting_sink {
 public:
  bool is_console() const override { return true; }

  // The page's cursor is not known: NO87's line may have moved it, and the
  // page cannot be asked. So the first drawing places it, as on a terminal
  // that did not answer.
  void start(int& width, int& height, screen_position& cursor) override {
    width = web::COLUMNS;
    height = web::ROWS;
    cursor = {1, 1};
    take_over(width, height, glyphs_, std::nullopt);
  }

  void write(const unsigned char* bytes, std::size_t length) override {
    write_display(reinterpret_cast<const char*>(bytes), length);
  }

 private:
  // Everything to the page's terminal: the host takes every byte at once.
  void write_display(const char* bytes, std::size_t length) override {
    write_all(STDOUT_FILENO, bytes, length);
  }

  glyph_table glyphs_;  // UTF-8, which the page's terminal reads
};

// The typed bytes, one chunk of the page at a time: a chunk is decoded to
// its end before the next is read, so its end is the end of every sequence
// in it. A page key is decoded as the sequence a terminal sends for it.
class web_keys final : public console_keys {
 public:
  bool next_key(key_event& key, bool wait) override {
    while (true) {
      if (decode_waiting(key)) return true;
      if (!wait) return false;
      web::wait_input();
    }
  }

  void discard_keys() override {
    do {
      head_ = tail_ = 0;
    } while (read_more());
  }

  void wait_for_input() override {
    if (head_ == tail_) web::wait_input();
  }

 private:
  static constexpr std::size_t CAPACITY = 4096;
  static constexpr std::uint8_t ERASE = 0x7F;  // the page's terminal sends DEL for Backspace

  // Reads what waits of the current chunk behind the queued bytes, or the
  // next chunk when the queue is empty. True when bytes or a page key came.
  // A page key is a chunk of its own, so it comes into the empty queue: its
  // sequence takes the byte's place there and, its chunk ended, is decoded whole.
  bool read_more() {
    if (head_ == tail_) {
      head_ = tail_ = 0;
      chunk_ended_ = true;
    }
    if (chunk_ended_ && head_ != tail_) return false;  // decode this chunk first
    if (head_ > 0) {
      std::memmove(bytes_, bytes_ + head_, tail_ - head_);
      tail_ -= head_;
      head_ = 0;
    }
    const int room = static_cast<int>(CAPACITY - tail_);
    if (room == 0) return false;
    const int answer = web::read_input(bytes_ + tail_, room);
    const auto count = static_cast<std::size_t>(answer & web::READ_CAPACITY_LIMIT);
    chunk_ended_ = (answer & web::ENDS_CHUNK) != 0;
    if ((answer & web::PAGE_KEY) != 0) {
      const std::string_view sequence = count == 1 ? page_key_sequence(bytes_[tail_]) : "";
      const std::size_t length = std::min(sequence.size(), CAPACITY - tail_);
      std::memcpy(bytes_ + tail_, sequence.data(), length);
      tail_ += length;
      return true;
    }
    tail_ += count;
    return count > 0;
  }

  // The bytes a terminal sends for a page key (empty for an unknown one).
  static std::string_view page_key_sequence(unsigned char page_key) {
    if (page_key == web::PAGE_KEY_CTRL_PAUSE) return CTRL_PAUSE_SEQUENCE;
    if (page_key == web::PAGE_KEY_KEYPAD_5) return KEYPAD_5_SEQUENCE;
    return {};
  }

  bool decode_waiting(key_event& key) {
    while (true) {
      if (head_ == tail_ && !read_more()) return false;
      const std::span<const unsigned char> pending(bytes_ + head_, tail_ - head_);
      // A full queue whose chunk goes on is decoded as it is: no sequence is
      // that long.
      const bool whole = chunk_ended_ || (head_ == 0 && tail_ == CAPACITY);
      // In UTF-8, which the page's terminal sends.
      const decoded_key decoded = decode_key(pending, ERASE, whole);
      if (decoded.status == decode_status::incomplete) {
        if (!read_more()) return false;
        continue;
      }
      head_ += decoded.length;
      if (decoded.status == decode_status::key) {
        key = decoded.event;
        return true;
      }
    }
  }

  unsigned char bytes_[CAPACITY];
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  bool chunk_ended_ = true;
};

}  // namespace

void attach_web_front_end(host& page) {
  static web_screen screen;
  static web_keys keys;
  attach_front_end(keys, screen, page);
}

}  // namespace lira
