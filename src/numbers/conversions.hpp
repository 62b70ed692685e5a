// The program's two money conversions, with CONVERSION_FACTOR = 1000000.
#pragma once

#include <cstdint>
#include <optional>

namespace lira {

inline constexpr double CONVERSION_FACTOR = 1000000.0;

// tl = ytl * 1000000, always exact.
double ytl_to_tl(float ytl);

// The exact quotient tl / 1000000 rounded once to the nearest single, ties to
// even; nothing when its magnitude reaches 2^128 - 2^103 (overflow).
std::optional<float> tl_to_ytl_kernel(double tl);
// The kernel without its fast path for the usual amounts (the tests and the
// fuzz target hold the two to each other).
std::optional<float> tl_to_ytl_general(double tl);
// As the kernel, raising run-time error 6 ("Overflow") on overflow.
float tl_to_ytl(double tl);

}  // namespace lira
