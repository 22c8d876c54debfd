#include "flow/FlowReadContext.hpp"

#include "data/Record.hpp"

FlowReadContext& FlowReading() {
  static FlowReadContext ctx;
  return ctx;
}

FlowReadContext CurrentFlowReadContext() {
  FlowReadContext ctx = FlowReading();
  ctx.version = fileVersion;
  return ctx;
}
