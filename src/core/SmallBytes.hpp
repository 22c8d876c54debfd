#pragma once
// A list of bytes that keeps short lists inside itself. Every placed block and
// item of a stage carries a short byte list (11 and 13 bytes in current files);
// a big stage has hundreds of thousands of them, and one heap allocation each
// cost more than the rest of reading the record. Lists longer than the inline
// room (old or damaged files may hold any count) go to the heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class SmallBytes {
 public:
  using value_type = std::uint8_t;
  static constexpr std::size_t kInline = 16;

  SmallBytes() = default;
  SmallBytes(std::size_t n, std::uint8_t v) { assign(n, v); }
  SmallBytes(const SmallBytes& o) { assign(o.begin(), o.end()); }
  SmallBytes(SmallBytes&& o) noexcept { Take(o); }
  ~SmallBytes() { Release(); }

  SmallBytes& operator=(const SmallBytes& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  SmallBytes& operator=(SmallBytes&& o) noexcept {
    if (this != &o) {
      Release();
      Take(o);
    }
    return *this;
  }
  SmallBytes& operator=(const std::vector<std::uint8_t>& v) {
    assign(v.data(), v.data() + v.size());
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t* data() { return OnHeap() ? heap_ : inline_; }
  const std::uint8_t* data() const { return OnHeap() ? heap_ : inline_; }
  std::uint8_t* begin() { return data(); }
  std::uint8_t* end() { return data() + size_; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size_; }
  std::uint8_t& operator[](std::size_t i) { return data()[i]; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }

  void assign(const std::uint8_t* first, const std::uint8_t* last) {
    const auto n = static_cast<std::size_t>(last - first);
    if (OnHeap() && first >= heap_ && first < heap_ + size_) {
      // Assigning from our own bytes: copy them out before the room changes.
      SmallBytes copy;
      copy.assign(first, last);
      *this = std::move(copy);
      return;
    }
    Reset(n);
    if (n != 0) std::memmove(data(), first, n);  // the source may be our own inline bytes
  }
  void assign(std::size_t n, std::uint8_t v) {
    Reset(n);
    std::memset(data(), v, n);
  }
  // New bytes are zero, as a vector's are.
  void resize(std::size_t n) {
    if (n == size_) return;
    SmallBytes grown;
    grown.Reset(n);
    std::memcpy(grown.data(), data(), std::min(n, size_));
    if (n > size_) std::memset(grown.data() + size_, 0, n - size_);
    *this = std::move(grown);
  }

  friend bool operator==(const SmallBytes& a, const SmallBytes& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const SmallBytes& a, const std::vector<std::uint8_t>& b) {
    return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  bool OnHeap() const { return size_ > kInline; }
  // Room for n bytes, contents unspecified.
  void Reset(std::size_t n) {
    Release();
    if (n > kInline) heap_ = new std::uint8_t[n];
    size_ = n;
  }
  void Release() {
    if (OnHeap()) delete[] heap_;
    size_ = 0;
  }
  void Take(SmallBytes& o) {
    size_ = o.size_;
    if (o.OnHeap()) heap_ = o.heap_;
    else std::memcpy(inline_, o.inline_, kInline);
    o.size_ = 0;
  }

  std::size_t size_ = 0;
  union {
    std::uint8_t inline_[kInline] = {};
    std::uint8_t* heap_;
  };
};
