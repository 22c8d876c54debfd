/*
 * Writes an out-of-range index to both logs as one formatted line, then asks the application to
 * close.
 */
#include "core/Checked.hpp"

#include "core/Log.hpp"

void ReportBadIndex(char kind, long long index, long long size, long long elementSize) {
  std::string line = FormatMessage("err %c[%lld] ( %lld , %lld )", kind, index, size, elementSize);
  LogEC("%s", line.c_str());
  LogReport("%s", line.c_str());
  RequestClose();
}
