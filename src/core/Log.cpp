/*
 * Writes formatted lines to the report file and an optional error-channel file, and shows error
 * boxes; the paths, switch and listener share one mutex. Until InitReport succeeds, AppendLine
 * sees an empty path and writes nothing, but the listener still gets each report line. The channel
 * file is emptied on its first write, not in InitErrorChannel, so a run with no channel lines
 * leaves the old file as it was. Close requests go through a separate handler with its own mutex.
 */
#include "core/Log.hpp"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/Files.hpp"
#include "platform/MessageBox.hpp"

namespace {
std::mutex gLogMutex;
std::string gReportPath;
std::function<void(const std::string&)> gReportListener;
std::string gChannelPath;
bool gChannelOn = false;
bool gChannelFirst = true;
std::mutex gCloseMutex;
std::function<void()> gCloseRequest;

std::string VFormat(const char* fmt, va_list ap) {
  char buf[1024];
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  if (n < 0) return {};
  // vsnprintf returns the full length it wanted, so a long text keeps only what fit. For example,
  // n = 1500 keeps 1023 bytes, the buffer size less the terminating zero.
  return std::string(buf, static_cast<size_t>(n) < sizeof buf ? n : sizeof buf - 1);
}

// A file the log starts afresh: an empty file put in place of whatever stood
// at the name (a link is replaced, never written through).
bool StartEmpty(const std::string& path) {
  std::string error;
  return platform::WriteFileAtomic(path, "", error);
}

int AppendLine(const std::string& path, const std::string& text) {
  return !path.empty() && platform::AppendToFile(path, text + "\n") ? 1 : 0;
}

int WriteReport(const std::string& text) {
  std::lock_guard lock(gLogMutex);
  // The listener is called even with no report path; the return value is 1 only when the line
  // reached the report file.
  if (gReportListener) gReportListener(text);
  return AppendLine(gReportPath, text);
}

int WriteChannel(const std::string& text) {
  std::lock_guard lock(gLogMutex);
  if (!gChannelOn) return 0;
  // A failed reset leaves gChannelFirst set, so the next line tries again to start the file
  // afresh.
  if (gChannelFirst && !StartEmpty(gChannelPath)) return 0;
  gChannelFirst = false;
  return AppendLine(gChannelPath, text);
}

std::atomic<ErrorBoxRoute> gBoxRoute{nullptr};

int ShowBox(const std::string& text) {
  // Every box is also in the report, so a headless run leaves a trace of it.
  WriteReport("[エラー] " + text);
  // The route is read atomically, so boxes can be shown while another thread sets the route.
  if (ErrorBoxRoute route = gBoxRoute.load())
    route("エラー", text);
  else
    platform::ShowMessageBox("エラー", text, platform::BoxButtons::Ok, platform::BoxAnswer::Ok);
  return 1;
}

#define FORMAT_ARGS(fmt, out)  \
  va_list ap;                  \
  va_start(ap, fmt);           \
  std::string out = VFormat(fmt, ap); \
  va_end(ap)
}  // namespace

bool InitReport(const std::string& path) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).string();
  // If the absolute path cannot be resolved, the given path is used as it is.
  if (ec) abs = path;
  if (!StartEmpty(abs)) return false;
  std::lock_guard lock(gLogMutex);
  gReportPath = abs;
  return true;
}

const std::string& ReportPath() { return gReportPath; }

void SetReportListener(std::function<void(const std::string& line)> listener) {
  std::lock_guard lock(gLogMutex);
  gReportListener = std::move(listener);
}

void InitErrorChannel(const std::string& path, bool on) {
  std::lock_guard lock(gLogMutex);
  gChannelPath = path;
  gChannelOn = on;
  gChannelFirst = true;
}

bool ErrorChannelOn() { return gChannelOn; }

void SetCloseRequestHandler(std::function<void()> handler) {
  std::lock_guard lock(gCloseMutex);
  gCloseRequest = std::move(handler);
}

void RequestClose() {
  std::function<void()> handler;
  {
    std::lock_guard lock(gCloseMutex);
    // The handler is copied under the lock and called after the lock is released. A handler may
    // therefore call SetCloseRequestHandler without locking gCloseMutex a second time.
    handler = gCloseRequest;
  }
  if (handler) handler();
}

std::string FormatMessage(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  return text;
}

int LogReport(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  return WriteReport(text);
}

int LogReportEC(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  int r = WriteReport(text);
  WriteChannel(text);
  return r;
}

int LogError(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  if (!WriteReport(text)) return 0;
  WriteChannel(text);
  platform::ShowMessageBox("エラー", text, platform::BoxButtons::Ok, platform::BoxAnswer::Ok);
  return 1;
}

int LogEC(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  return WriteChannel(text);
}

int LogECClose(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  int r = WriteChannel(text);
  RequestClose();
  return r;
}

void SetErrorBoxRoute(ErrorBoxRoute route) { gBoxRoute.store(route); }

int ErrorBox(const char* fmt, ...) {
  FORMAT_ARGS(fmt, text);
  return ShowBox(text);
}

int DebugBox(const char* fmt, ...) {
  // The switch is tested before formatting, so nothing is formatted while the channel is off.
  if (!gChannelOn) return 0;
  FORMAT_ARGS(fmt, text);
  return ShowBox(text);
}

void OutOfMemory() {
  ShowBox("メモリが不足しています！");
  RequestClose();
}
