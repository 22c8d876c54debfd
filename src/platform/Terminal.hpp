#pragma once
// Whether the standard output goes to a terminal (text for people may then
// be coloured).
namespace platform {
bool StdoutIsTerminal();
}  // namespace platform
