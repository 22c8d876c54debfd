#pragma once
// PNG files of 0x00RRGGBB pixels: screenshots and golden pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes an opaque RGB picture (atomically, see WriteFileAtomic). False with a
// reason when the file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& error);
// Reads a PNG of any colour type into 0x00RRGGBB pixels (alpha dropped).
bool ReadPng(const std::string& path, std::vector<std::uint32_t>& pixels, int& width, int& height, std::string& error);

}  // namespace platform
