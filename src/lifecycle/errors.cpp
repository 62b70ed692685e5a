#include "lifecycle/errors.hpp"

namespace lira {
namespace {

std::uint16_t statement_offset = 0;
bool running = false;
bool armed = false;

}  // namespace

void raise_error(std::uint16_t number) { throw run_time_error(number, statement_offset); }

void set_statement(std::uint16_t offset) { statement_offset = offset; }
std::uint16_t current_statement() { return statement_offset; }

void set_program_running() { running = true; }
bool program_running() { return running; }

recovery_guard::recovery_guard() { armed = true; }
recovery_guard::~recovery_guard() { armed = false; }
bool recovery_armed() { return armed; }

}  // namespace lira
