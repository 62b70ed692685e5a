#include "numbers/number_scale.hpp"

#include <bit>

#include "numbers/pow10_table.hpp"

namespace lira {
namespace {

constexpr std::uint64_t POWERS_OF_TEN[SIGNIFICAND_DIGITS_PAD + 1] = {};

}  // namespace
}  // namespace lira
