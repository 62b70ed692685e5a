// The host of the module in the browser.
#pragma once

#include "lifecycle/startup/start_host.hpp"

namespace lira {

// The page, which lives for the whole run.
start_host& web_start_host();

}  // namespace lira
