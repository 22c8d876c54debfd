#include "input/FrameInput.hpp"

void PollFramePad() {}
void ApplyMenuFilters() {}
