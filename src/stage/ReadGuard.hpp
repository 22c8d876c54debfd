#pragma once
// The record framing answers a field-block index past the registered blocks of
// a record that has none with std::out_of_range (the checked accessor has no
// element to give). A damaged file must fail its read, on whatever thread
// reads it, rather than end the program: the whole read runs under this guard.
#include <exception>
#include <string>

#include "data/Record.hpp"

template <class Fn>
bool ReadGuarded(RecordReader& in, Fn&& read) {
  try {
    return read();
  } catch (const std::exception& e) {
    in.Fail(std::string("damaged record: ") + e.what());
    return false;
  }
}
