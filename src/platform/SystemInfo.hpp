#pragma once
// Facts about the machine for the start of the report.
#include <cstdint>
#include <string>

namespace platform {

struct SystemInfo {
  std::string osName;      // e.g. "Debian GNU/Linux 12 (bookworm)"
  std::string osRelease;   // kernel release
  int osBuild = 0;         // kernel build number
  std::string cpuVendor;
  std::string cpuName;
  int cpuMhz = 0;
  double memTotalMiB = 0, memFreeMiB = 0;
  double virTotalMiB = 0, virFreeMiB = 0;
  double diskFreeMiB = 0;  // free space of the current folder, saturated at 2^31-1 bytes
};

SystemInfo ReadSystemInfo();

}  // namespace platform
