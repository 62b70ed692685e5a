#include "console/strings.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

#include "console/runtime.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

constexpr std::size_t DEFAULT_STRING_SPACE = 32768;

// A block in the arena: its owner's descriptor (null once released), the
// length, then the bytes. The budget charges STRING_HEADER_SIZE per string,
// the arena spends BLOCK_HEADER; 10 + n <= 5 (2 + n) for every n >= 0, so an
// arena of five times the budget always has room after compaction for what
// the budget allows.
constexpr std::size_t BLOCK_HEADER = sizeof(string_descriptor*) + sizeof(std::uint16_t);
constexpr std::size_t ARENA_PER_BUDGET_BYTE = 5;
static_assert(BLOCK_HEADER <= ARENA_PER_BUDGET_BYTE * STRING_HEADER_SIZE);

// The arena is compacted before its blocks pass this size, or twice what its
// live strings can take (at most 5 arena bytes per budget byte), whichever
// is larger: while few strings live, the blocks stay within a few pages
// instead of walking through the whole arena's memory, and each compaction
// at least halves the blocks, so its cost per string stays bounded.
constexpr std::size_t COMPACT_AT_LEAST = 16384;

// The arena of the largest string space, in the program's static storage: no
// allocation at start, and its pages are touched only as strings fill them.
// Not zeroed either: only blocks below `top` are ever read, each written
// first.
alignas(string_descriptor*) unsigned char arena_storage[ARENA_PER_BUDGET_BYTE * STRING_SPACE_LIMIT];

string_space& space() {
  return core().strings;
}

string_descriptor* block_owner(std::size_t offset) {
  string_descriptor* owner = nullptr;
  std::memcpy(&owner, &space().arena[offset], sizeof owner);
  return owner;
}
void set_block_owner(std::size_t offset, string_descriptor* owner) {
  std::memcpy(&space().arena[offset], &owner, sizeof owner);
}
std::size_t block_length(std::size_t offset) {
  std::uint16_t length = 0;
  std::memcpy(&length, &space().arena[offset + sizeof(string_descriptor*)], sizeof length);
  return length;
}

bool in_arena(const unsigned char* p) {
  std::less_equal<const unsigned char*> at_most;
  std::less<const unsigned char*> below;
  return space().arena != nullptr && at_most(space().arena, p) &&
         below(p, space().arena + space().top);
}

// The block offset of bytes handed out by allocate.
std::size_t block_of(const unsigned char* data) {
  return static_cast<std::size_t>(data - space().arena) - BLOCK_HEADER;
}

void set_up(std::size_t budget) {
  // Whatever still lives is forgotten: its owners become empty.
  for (std::size_t at = 0; at < space().top; at += BLOCK_HEADER + block_length(at)) {
    if (string_descriptor* owner = block_owner(at)) *owner = {};
  }
  for (int i = 0; i < STRING_MAX_TEMPORARIES; ++i) {
    space().temporaries[i] = {};
    space().temporary_in_use[i] = false;
  }
  space().temporaries_alive = 0;
  budget = std::min(budget, STRING_SPACE_LIMIT);
  space().arena = arena_storage;
  space().capacity = budget * ARENA_PER_BUDGET_BYTE;
  space().budget = budget;
  space().top = 0;
  space().used = 0;
}

void ensure_space() {
  if (space().arena == nullptr) set_up(DEFAULT_STRING_SPACE);
}

// Slides the live blocks down over the released ones; `tracked` (a pointer
// into a block, or anything else) follows its block.
void compact(const unsigned char*& tracked) {
  const bool tracking = in_arena(tracked);
  const std::size_t tracked_at = tracking ? static_cast<std::size_t>(tracked - space().arena) : 0;
  std::size_t write = 0;
  for (std::size_t at = 0; at < space().top;) {
    const std::size_t size = BLOCK_HEADER + block_length(at);
    if (string_descriptor* owner = block_owner(at)) {
      if (tracking && tracked_at >= at && tracked_at < at + size) {
        tracked = space().arena + write + (tracked_at - at);
      }
      if (write != at) std::memmove(&space().arena[write], &space().arena[at], size);
      owner->data = &space().arena[write + BLOCK_HEADER];
      write += size;
    }
    at += size;
  }
  space().top = write;
}

std::size_t compaction_point() {
  return std::max(COMPACT_AT_LEAST, 2 * ARENA_PER_BUDGET_BYTE * space().used);
}

// Storage for `length` (>= 1) bytes owned by `owner`, filled from `source`
// (which may itself lie in the string space).
unsigned char* allocate(string_descriptor* owner, const unsigned char* source, std::size_t length) {
  if (space().used + STRING_HEADER_SIZE + length > space().budget)
    raise_error(ERROR_OUT_OF_STRING_SPACE);
  const std::size_t size = BLOCK_HEADER + length;
  if (space().top + size > std::min(space().capacity, compaction_point())) compact(source);
  const std::size_t at = space().top;
  set_block_owner(at, owner);
  const auto stored_length = static_cast<std::uint16_t>(length);
  std::memcpy(&space().arena[at + sizeof(string_descriptor*)], &stored_length,
              sizeof stored_length);
  unsigned char* data = &space().arena[at + BLOCK_HEADER];
  if (length == 1) {
    *data = *source;  // a polled key: no library call for one byte
  } else {
    std::memmove(data, source, length);
  }
  space().top += size;
  space().used += STRING_HEADER_SIZE + length;
  return data;
}

void release_block(const unsigned char* data) {
  if (data == nullptr || !in_arena(data)) return;
  const std::size_t at = block_of(data);
  if (block_owner(at) == nullptr) return;
  const std::size_t length = block_length(at);
  set_block_owner(at, nullptr);
  space().used -= STRING_HEADER_SIZE + length;
  if (at + BLOCK_HEADER + length == space().top) space().top = at;
}

}  // namespace

string_value string_value::temporary(const unsigned char* bytes, std::size_t length) {
  if (length == 0) return {};
  if (length > STRING_MAX_LENGTH) raise_error(ERROR_STRING_TOO_LONG);
  ensure_space();
  int slot = 0;
  while (slot < STRING_MAX_TEMPORARIES && space().temporary_in_use[slot]) ++slot;
  if (slot == STRING_MAX_TEMPORARIES) raise_error(ERROR_STRING_FORMULA_TOO_COMPLEX);
  string_descriptor& descriptor = space().temporaries[slot];
  descriptor.data = allocate(&descriptor, bytes, length);
  descriptor.length = length;
  space().temporary_in_use[slot] = true;
  ++space().temporaries_alive;
  string_value value;
  value.descriptor_ = &descriptor;
  value.kind_ = kind::temporary;
  return value;
}

void release_temporary_storage(const string_descriptor* descriptor) {
  const auto slot = static_cast<int>(descriptor - space().temporaries);
  if (!space().temporary_in_use[slot]) return;
  release_block(space().temporaries[slot].data);
  space().temporaries[slot] = {};
  space().temporary_in_use[slot] = false;
  --space().temporaries_alive;
}

string_variable::~string_variable() {
  release_block(held_.data);
}

void assign_string(string_variable& destination, string_value source) {
  if (!source.is_temporary()) {
    const std::span<const unsigned char> bytes = source.bytes();
    assign_string_bytes(destination, bytes.data(), bytes.size());
    return;
  }
  release_block(destination.held_.data);
  destination.held_ = {};
  if (source.empty()) return;
  // The temporary's storage passes to the variable; the temporary ends.
  const auto slot = static_cast<int>(source.descriptor_ - space().temporaries);
  string_descriptor& descriptor = space().temporaries[slot];
  set_block_owner(block_of(descriptor.data), &destination.held_);
  destination.held_ = descriptor;
  descriptor = {};
  space().temporary_in_use[slot] = false;
  --space().temporaries_alive;
}

namespace {

// assign_string_bytes of bytes that do not go over the old ones (below).
[[gnu::noinline]] void assign_new_bytes(string_descriptor& held, const unsigned char* bytes,
                                        std::size_t length) {
  if (length == 0) {
    release_block(held.data);
    held = {};
    return;
  }
  if (length > STRING_MAX_LENGTH) raise_error(ERROR_STRING_TOO_LONG);
  ensure_space();
  int slot = 0;
  while (slot < STRING_MAX_TEMPORARIES && space().temporary_in_use[slot]) ++slot;
  if (slot == STRING_MAX_TEMPORARIES) raise_error(ERROR_STRING_FORMULA_TOO_COMPLEX);
  // No owner until the old bytes are released: compaction happens before
  // the new block is written, so the new block needs none before then.
  unsigned char* data = allocate(nullptr, bytes, length);
  release_block(held.data);
  held = {data, length};
  set_block_owner(block_of(data), &held);
}

}  // namespace

// The temporary's steps in order, its storage owned by the variable from the
// start: the same checks and errors, the block allocated (and the space
// compacted) while the old bytes still live, then the old bytes released; a
// temporary slot is looked for but left free, as the temporary's end leaves it.
//
// Bytes as long as the old ones (so at most STRING_MAX_LENGTH, in a space
// set up), where those steps would raise nothing, take the old ones' place:
// a new block with the old one released would leave the space's counts as
// they are. Everything else, errors included, takes the steps themselves.
void assign_string_bytes(string_variable& destination, const unsigned char* bytes,
                         std::size_t length) {
  string_descriptor& held = destination.held_;
  if (length != 0 && length == held.length && space().temporaries_alive != STRING_MAX_TEMPORARIES &&
      space().used + STRING_HEADER_SIZE + length <= space().budget) {
    if (length == 1) {
      *held.data = *bytes;  // a polled key: no library call for one byte
    } else {
      std::memmove(held.data, bytes, length);
    }
    return;
  }
  assign_new_bytes(held, bytes, length);
}

int compare_strings(string_value first, string_value second) {
  const std::span<const unsigned char> a = first.bytes();
  const std::span<const unsigned char> b = second.bytes();
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  int order = 0;
  if (common == 1) {
    order = int{a[0]} - int{b[0]};  // a polled key against a menu key
  } else if (common > 1) {
    order = std::memcmp(a.data(), b.data(), common);
  }
  if (order == 0) order = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
  release_string(first);
  release_string(second);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void string_space_init(std::size_t bytes) {
  set_up(bytes);
}

std::size_t string_space_used() {
  return space().used;
}

int string_temporaries_alive() {
  return space().temporaries_alive;
}

}  // namespace lira
