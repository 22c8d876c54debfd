/*
 * Reads the machine details and sends them as one LogReport call, so the section arrives as a
 * single report write. That write goes through the 1024-byte format buffer, so the section is cut
 * at 1023 bytes.
 */
#include "core/Report.hpp"

#include <string>

#include "platform/SystemInfo.hpp"
#include "core/Log.hpp"

void ReportSystemInfo() {
  platform::SystemInfo info = platform::ReadSystemInfo();
  std::string text;
  text += FormatMessage("OS : %s %s PID %d Build %d\n", info.osName.c_str(), info.osRelease.c_str(), 0, info.osBuild);
  text += FormatMessage("CPU : %s %s %d\n", info.cpuVendor.c_str(), info.cpuName.c_str(), info.cpuMhz);
  text += FormatMessage("Mem Total : %.3fMB\n", info.memTotalMiB);
  text += FormatMessage("Mem Free : %3.fMB\n", info.memFreeMiB);
  text += FormatMessage("Vir Total : %.3fMB\n", info.virTotalMiB);
  text += FormatMessage("Vir Free : %3.fMB\n", info.virFreeMiB);
  text += FormatMessage("HD Free : %3.fMB\n", info.diskFreeMiB);
  LogReport("%s", text.c_str());
}
