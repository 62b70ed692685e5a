// The buffer the module's suspended call stack is saved into while it waits
// for input, and its size, both asked for by the page.

namespace {

constexpr int ASYNCIFY_STACK_SIZE = 16384;
alignas(16) unsigned char asyncify_stack[ASYNCIFY_STACK_SIZE];

}  // namespace

extern "C" {
[[clang::export_name("lira_asyncify_data")]] unsigned char* lira_asyncify_data() {
  return asyncify_stack;
}
[[clang::export_name("lira_asyncify_size")]] int lira_asyncify_size() {
  return ASYNCIFY_STACK_SIZE;
}
}
