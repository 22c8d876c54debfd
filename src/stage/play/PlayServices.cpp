#include "stage/play/PlayServices.hpp"

#include "core/Log.hpp"

void PlayServices::Report(const std::string& line) { LogReport("%s", line.c_str()); }
