#pragma once
// The process from start to end: the single-instance rule, AppInit, the main
// window's procedure and message loop, and AppTerm.
#include "shell/CommandLine.hpp"

int TarvikMain(const CommandLine& cmd);

bool AppInit(const CommandLine& cmd);
void AppTerm();
