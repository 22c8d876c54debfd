/*
 * Reports, through isatty, whether standard output is a terminal.
 */
#include "platform/Terminal.hpp"

#include <unistd.h>

namespace platform {
bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
}  // namespace platform
