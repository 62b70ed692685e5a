// String values: 0 to 32767 bytes with their length, in a bounded string
// space; the shared empty constant; at most 20 temporaries at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lira {

inline constexpr std::size_t STRING_MAX_LENGTH = 32767;
// What one string costs in the string space besides its bytes.
inline constexpr std::size_t STRING_HEADER_SIZE = 2;
inline constexpr int STRING_MAX_TEMPORARIES = 20;

class string_variable;

// Where a variable's or a temporary's bytes are: the string space may be
// compacted, which moves the bytes and updates their descriptor.
struct string_descriptor {
  unsigned char* data = nullptr;
  std::size_t length = 0;
};

// A string value handle. Variables and constants are not temporaries; a
// temporary is consumed by the step that receives it. A handle of a variable
// shows what the variable holds now.
class string_value {
 public:
  string_value() = default;  // the shared empty constant
  // A constant over static bytes (no storage of its own).
  static string_value constant(const unsigned char* bytes, std::size_t length) {
    string_value value;
    value.data_ = bytes;
    value.length_ = static_cast<std::uint32_t>(length);
    return value;
  }
  template <std::size_t N>
  static string_value constant(const char (&text)[N]) {
    return constant(reinterpret_cast<const unsigned char*>(text), N - 1);
  }
  // A new temporary holding a copy of the bytes ("String formula too
  // complex" beyond 20 temporaries, "Out of string space" when full).
  static string_value temporary(const unsigned char* bytes, std::size_t length);

  std::span<const unsigned char> bytes() const {
    if (kind_ != kind::constant) return {descriptor_->data, descriptor_->length};
    return {data_, length_};
  }
  std::size_t length() const { return bytes().size(); }
  bool empty() const { return length() == 0; }
  bool is_temporary() const { return kind_ == kind::temporary; }

 private:
  friend class string_variable;
  friend void release_string(string_value&);
  friend void assign_string(string_variable&, string_value);
  enum class kind : std::uint32_t { constant, variable, temporary };
  // A pointer and two 32-bit words with no padding: sixteen bytes on a
  // 64-bit machine, so that a handle passes in two registers and copies as
  // two words.
  union {
    const unsigned char* data_ = nullptr;  // a constant's bytes
    const string_descriptor* descriptor_;  // a variable's or a temporary's
  };
  std::uint32_t length_ = 0;  // a constant's length
  kind kind_ = kind::constant;
};

static_assert(sizeof(string_value) == sizeof(void*) + 2 * sizeof(std::uint32_t),
              "string handles pass in registers");

// Gives a temporary's storage back (release_string's work; the handle is
// passed apart so that a handle held in registers stays there).
void release_temporary_storage(const string_descriptor* descriptor);

// Releases a temporary's storage; nothing for variables and constants.
inline void release_string(string_value& value) {
  if (!value.is_temporary()) return;
  release_temporary_storage(value.descriptor_);
  value = string_value{};
}

// A string variable owns its storage alone.
class string_variable {
 public:
  string_variable() = default;
  ~string_variable();
  string_variable(const string_variable&) = delete;
  string_variable& operator=(const string_variable&) = delete;
  string_value value() const {
    string_value value;
    value.descriptor_ = &held_;
    value.kind_ = string_value::kind::variable;
    return value;
  }

 private:
  friend void assign_string(string_variable&, string_value);
  friend void assign_string_bytes(string_variable&, const unsigned char*, std::size_t);
  string_descriptor held_;
};

// The variable takes the source's bytes; a temporary's storage passes over
// without copying; the previous bytes are released.
void assign_string(string_variable& destination, string_value source);
// What assign_string of a new temporary holding the bytes does, without the
// temporary: the same errors, the same string space afterwards.
void assign_string_bytes(string_variable& destination, const unsigned char* bytes,
                         std::size_t length);

// -1, 0 or 1: bytewise unsigned, then the shorter first. Temporaries among
// the arguments are released.
int compare_strings(string_value first, string_value second);

// The string space's state (a part of the runtime). The budget charges
// STRING_HEADER_SIZE per string; the arena holds the blocks.
struct string_space {
  unsigned char* arena = nullptr;  // null until the space is set up
  std::size_t capacity = 0;        // arena bytes
  std::size_t top = 0;             // arena bytes handed out, released blocks included
  std::size_t budget = 0;
  std::size_t used = 0;  // budget in use
  string_descriptor temporaries[STRING_MAX_TEMPORARIES];
  bool temporary_in_use[STRING_MAX_TEMPORARIES] = {};
  int temporaries_alive = 0;
};

// The largest string space: all of a data region of 64 KB.
inline constexpr std::size_t STRING_SPACE_LIMIT = 0x10000;

// Sizes the string space (bytes available for string storage, each string
// taking its length plus STRING_HEADER_SIZE), at most STRING_SPACE_LIMIT.
// Start-up calls it; until then a default space is used. Strings made before
// a later call are forgotten.
void string_space_init(std::size_t bytes);
// Bytes of string storage in use (headers included), and temporaries alive (for tests).
std::size_t string_space_used();
int string_temporaries_alive();

}  // namespace lira
