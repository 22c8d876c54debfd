#pragma once
// Names of keyboard keys as the player's settings write them ("F12", "Tab",
// "K"), Windows virtual-key codes inside, and the keys the game itself reads,
// which the player's own keys must leave alone.
#include <string>

struct KEYCONFIG;

// The virtual-key code of a key name (case does not matter), 0 for "none",
// -1 for a name this table does not know.
int KeyFromName(const std::string& name);
// The name of a virtual-key code; "none" for 0.
std::string KeyName(int virtualKey);
// Why the key belongs to the game (F1 to F3, Space, Escape, Enter, the
// modifiers, the pad's keys), or an empty text when it is free.
std::string GameKeyReason(int virtualKey);
// The same, with the player's key assignment of the game when it is in use.
std::string GameKeyReason(int virtualKey, const KEYCONFIG& config);
