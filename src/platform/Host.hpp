#pragma once
// What kind of host the program runs on: a real display or none (--headless,
// or no display could be opened). Set once at start, read everywhere.
namespace platform {

void SetHeadless(bool headless);
bool IsHeadless();

}  // namespace platform
