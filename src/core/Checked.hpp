#pragma once
// Bounds-testing access to the program's vectors and lists. An index out of
// range is reported ("err V[i] ( size , element size )", "err L[...]" for
// lists), the application is asked to close, and the frame goes on with element 0 (for a list,
// a zero-filled element kept for the purpose). An empty vector has no element to
// give: std::out_of_range is thrown, which the frame loop turns into an orderly
// close.
#include <iterator>
#include <list>
#include <stdexcept>
#include <vector>

void ReportBadIndex(char kind, long long index, long long size, long long elementSize);

template <class T, class A>
T& At(std::vector<T, A>& v, long long index) {
  if (index >= 0 && index < static_cast<long long>(v.size())) return v[static_cast<size_t>(index)];
  ReportBadIndex('V', index, static_cast<long long>(v.size()), sizeof(T));
  if (v.empty()) throw std::out_of_range("invalid vector<T> subscript");
  return v[0];
}

template <class T, class A>
const T& At(const std::vector<T, A>& v, long long index) {
  return At(const_cast<std::vector<T, A>&>(v), index);
}

template <class T, class A>
T& At(std::list<T, A>& l, long long index) {
  if (index >= 0 && index < static_cast<long long>(l.size())) {
    auto it = l.begin();
    std::advance(it, index);
    return *it;
  }
  ReportBadIndex('L', index, static_cast<long long>(l.size()), sizeof(T));
  static thread_local T spare{};
  spare = T{};
  return spare;
}
