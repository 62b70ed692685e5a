#include "console/console.hpp"
#include "numbers/number_text.hpp"

namespace lira {
namespace {

// The number text and its one trailing blank form one item.
void print_number(double value, number_kind kind) {
  print_number_text(number_text(value, kind));
}

}  // namespace

void print_single(float value) {
  print_number(widen_single(value), number_kind::single_precision);
}

void print_double(double value) {
  print_number(value, number_kind::double_precision);
}

}  // namespace lira
