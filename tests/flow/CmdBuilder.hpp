#pragma once
// A command record of a kind with its parameters, as the flow tests build them.
#include <cstdint>
#include <utility>
#include <vector>

#include "flow/EdFlow.hpp"

namespace flowtest {

inline cEdCmd Cmd(int kind, std::vector<std::int32_t> params = {}, bool item = false) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.bItemCmd = item ? 1 : 0;
  c.aParams = std::move(params);
  return c;
}

}  // namespace flowtest
