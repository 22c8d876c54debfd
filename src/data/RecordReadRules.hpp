#pragma once
// How the player reads its record files, for the readers that must read a
// file exactly as the player does (the data tool's views).
// (Defined beside the reader in Record.cpp.)
#include <string>

class RecordReader;

// The rules the player reads its record files with: texts lose their
// carriage returns and a file that ends early keeps what it holds.
void UsePlayerReadRules(RecordReader& in);
// What the player's report line for a file that ended early says after the
// file's name (UTF-8); empty when the file did not end early.
std::string ShortEndText(const RecordReader& in);
