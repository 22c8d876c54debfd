#include "platform/SystemInfo.hpp"

#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
std::string Trim(std::string s) {
  auto b = s.find_first_not_of(" \t\"");
  auto e = s.find_last_not_of(" \t\"\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Value of the first "key: value" (or key=value) line with this key.
std::string FindValue(const char* path, const std::string& key, char sep) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto pos = line.find(sep);
    if (pos == std::string::npos) continue;
    if (Trim(line.substr(0, pos)) == key) return Trim(line.substr(pos + 1));
  }
  return {};
}

double MeminfoMiB(const std::string& key) {
  return std::atof(FindValue("/proc/meminfo", key, ':').c_str()) / 1024.0;
}

int CpuMhz() {
  // The nominal clock from the kernel, so that start-up needs no timed busy wait.
  std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  long khz = 0;
  if (in >> khz && khz > 0) return static_cast<int>(khz / 1000);
  return static_cast<int>(std::atof(FindValue("/proc/cpuinfo", "cpu MHz", ':').c_str()) + 0.5);
}
}  // namespace

SystemInfo ReadSystemInfo() {
  SystemInfo info;
  info.osName = FindValue("/etc/os-release", "PRETTY_NAME", '=');
  if (info.osName.empty()) info.osName = "Linux";
  utsname u{};
  if (uname(&u) == 0) {
    info.osRelease = u.release;
    const char* hash = std::strchr(u.version, '#');
    info.osBuild = hash ? std::atoi(hash + 1) : 0;
  }
  info.cpuVendor = FindValue("/proc/cpuinfo", "vendor_id", ':');
  info.cpuName = FindValue("/proc/cpuinfo", "model name", ':');
  info.cpuMhz = CpuMhz();
  info.memTotalMiB = MeminfoMiB("MemTotal");
  info.memFreeMiB = MeminfoMiB("MemAvailable");
  info.virTotalMiB = info.memTotalMiB + MeminfoMiB("SwapTotal");
  info.virFreeMiB = info.memFreeMiB + MeminfoMiB("SwapFree");
  struct statvfs fs{};
  if (statvfs(".", &fs) == 0) {
    // The byte count saturates at the largest positive 32-bit value, as the
    // report always did.
    double bytes = static_cast<double>(fs.f_bavail) * fs.f_frsize;
    info.diskFreeMiB = (bytes > 2147483647.0 ? 2147483647.0 : bytes) / (1024.0 * 1024.0);
  }
  return info;
}

}  // namespace platform
