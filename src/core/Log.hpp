#pragma once
// The game report "Report_Game.txt", the error channel "EC_Game.txt" and the
// error boxes. Each write opens the file, appends and closes it, so the report
// is complete even after a crash. Formatted texts are cut at 1023 bytes.
// Texts are UTF-8; game texts (Shift_JIS) are converted by the caller.
#include <functional>
#include <string>

#define TARVIK_PRINTF(a, b) __attribute__((format(printf, a, b)))

// Sets the report to an absolute path (a relative one is resolved against the
// current folder) and creates it empty. False if it cannot be created.
bool InitReport(const std::string& path);
const std::string& ReportPath();
// Every report line is also handed to this listener, with or without a report
// file (the data tool's check takes the player's own words for what it
// refused this way); an empty listener stops it.
void SetReportListener(std::function<void(const std::string& line)> listener);
// The error channel: path and switch, set once at start. Off unless the build
// turns it on.
void InitErrorChannel(const std::string& path, bool on);
bool ErrorChannelOn();

int LogReport(const char* fmt, ...) TARVIK_PRINTF(1, 2);
int LogReportEC(const char* fmt, ...) TARVIK_PRINTF(1, 2);
int LogError(const char* fmt, ...) TARVIK_PRINTF(1, 2);
// A line for the error channel only.
int LogEC(const char* fmt, ...) TARVIK_PRINTF(1, 2);
// The way the helpers ask the application to close (the shell posts WM_CLOSE
// to its window). Until one is set, a request does nothing.
void SetCloseRequestHandler(std::function<void()> handler);
void RequestClose();

// An error-channel line, then a close request.
int LogECClose(const char* fmt, ...) TARVIK_PRINTF(1, 2);
int ErrorBox(const char* fmt, ...) TARVIK_PRINTF(1, 2);
// Where error boxes go once the display is set up (its own box, which in full
// screen switches the display so the box can be seen); an empty route shows
// the system box.
using ErrorBoxRoute = void (*)(const std::string& caption, const std::string& text);
void SetErrorBoxRoute(ErrorBoxRoute route);
// An error box shown only when the error channel is on.
int DebugBox(const char* fmt, ...) TARVIK_PRINTF(1, 2);
// "メモリが不足しています！", then a close request.
void OutOfMemory();

// Formats into a 1024-byte buffer: at most 1023 bytes, never overflowing.
std::string FormatMessage(const char* fmt, ...) TARVIK_PRINTF(1, 2);
