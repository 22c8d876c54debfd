/*
 * Each accessor returns one function-local static, built on first call.
 */
#include "data/GameSettings.hpp"

GameSettings& Settings() {
  static GameSettings settings;
  return settings;
}

RunState& Run() {
  static RunState state;
  return state;
}
