#include "console/runtime.hpp"

namespace lira {

alignas(runtime) unsigned char runtime_storage[sizeof(runtime)];

namespace {

// A runtime before any front end is attached, for the steps that need none.
struct first_runtime {
  first_runtime() { new (runtime_storage) runtime(); }
} const constructed;

}  // namespace

namespace {

void attach(key_source& input, output_sink& output, host& platform) {
  front_ends& attached = core().attached;
  attached.input = &input;
  attached.output = &output;
  attached.platform = &platform;
  attached.output_console = output.is_console();
}

}  // namespace

void attach_front_end(console_keys& keys, output_sink& output, host& platform) {
  attach(keys, output, platform);
  core().attached.keys = &keys;
  core().attached.bytes = nullptr;
}

void attach_front_end(input_bytes& bytes, output_sink& output, host& platform) {
  attach(bytes, output, platform);
  core().attached.keys = nullptr;
  core().attached.bytes = &bytes;
}

}  // namespace lira
