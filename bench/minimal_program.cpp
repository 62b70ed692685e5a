// The start-up's floor: a C++ program that does nothing, built and linked as
// lira is (the C library shared, the C++ run-time linked in). The
// whole-program benchmark starts it beside lira and /bin/true, so that what
// lira's own start-up costs reads apart from what any such program costs.
int main() {
  return 0;
}
