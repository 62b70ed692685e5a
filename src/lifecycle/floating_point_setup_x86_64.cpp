// The floating-point set-up on x86-64, with the units' own instructions
// instead of <cfenv>: the program then needs no maths library at run time
// (fegetenv and fesetenv are all it took from it). The environment is the
// x87 unit's (control word, status word, tags and the last instruction's
// place) and the SSE unit's MXCSR.
#include <cstdint>

#include "lifecycle/floating_point_setup.hpp"

namespace lira {
namespace {

struct environment {
  unsigned char x87[28];  // the layout fnstenv writes in 32-bit protected mode
  std::uint32_t mxcsr;
};

environment saved_environment;
bool set_up = false;

// Round to nearest, 64-bit precision, every exception masked; the SSE unit
// likewise, without flush-to-zero or denormals-are-zero (FE_DFL_ENV).
constexpr std::uint16_t X87_DEFAULT_CONTROL = 0x037F;
constexpr std::uint32_t MXCSR_DEFAULT = 0x1F80;

}  // namespace

void set_up_floating_point() {
  if (!set_up) {
    // fnstenv also masks every x87 exception: fldenv puts the mask back.
    asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(saved_environment.x87));
    asm volatile("stmxcsr %0" : "=m"(saved_environment.mxcsr));
  }
  asm volatile("fnclex\n\tfldcw %0" : : "m"(X87_DEFAULT_CONTROL));
  asm volatile("ldmxcsr %0" : : "m"(MXCSR_DEFAULT));
  set_up = true;
}

void restore_floating_point() {
  if (!set_up) return;
  asm volatile("fldenv %0" : : "m"(saved_environment.x87));
  asm volatile("ldmxcsr %0" : : "m"(saved_environment.mxcsr));
  set_up = false;
}

}  // namespace lira
