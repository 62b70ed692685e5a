#include "console/runtime.hpp"

namespace lira {

alignas(runtime) unsigned char runtime_storage[sizeof(runtime)];

namespace {

// A runtime before any front end is attached, for the steps that need none.
// Default-initialised, not value-initialised: every member has its own
// initialiser but the output buffer's bytes, which are written before they
// are read, so its 64 KB of zero pages are never touched at start-up.
struct first_runtime {
  first_runtime() { new (runtime_storage) runtime; }
} const constructed;

}  // namespace

void attach_front_end(key_source& keys, output_sink& output, host& platform) {
  core().keys = &keys;
  core().output = &output;
  core().platform = &platform;
  core().console.output_console = output.is_console();
  core().keyboard.input_console = keys.is_console();
}

}  // namespace lira
