// Runs one mode of the vexa executable on a fresh engine and answers the process exit status.
// Kept apart from main() so that tests can run the same modes in-process.
#pragma once

#include <ostream>

#include "app/command_line.h"

namespace vexa::app {

int Run(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace vexa::app
