/*
 * Gives each pixel layout a report name and a channel descriptor. With a descriptor, a caller
 * reads a channel as (p >> shift) & mask, so each mask is the channel's largest value: 31 for a
 * 5-bit field, 63 for 6 bits, 255 for 8.
 */
#include "render/PixelFormat.hpp"

const char* PixelFormatName(PixelFormat f) {
  switch (f) {
    case PixelFormat::Index8: return "P8";
    case PixelFormat::R5G6B5: return "R5G6B5";
    case PixelFormat::A1R5G5B5: return "A1R5G5B5";
    case PixelFormat::X8R8G8B8: return "X8R8G8B8";
    case PixelFormat::A8R8G8B8: return "A8R8G8B8";
  }
  // Only a value outside the five enumerators reaches here.
  return "?";
}

// Index8 falls through with every shift and mask left at zero, since its pixels are palette
// indices, not channels.
DDPIXELFORMATINFO PixelFormatInfo(PixelFormat f) {
  DDPIXELFORMATINFO i;
  switch (f) {
    case PixelFormat::R5G6B5:
      // R5G6B5 has no alpha: mask 0 makes any alpha read give 0, whatever the shift.
      i.dwRShift = 11, i.dwGShift = 5, i.dwBShift = 0, i.dwAShift = 16;
      i.dwRMask = 31, i.dwGMask = 63, i.dwBMask = 31, i.dwAMask = 0;
      break;
    case PixelFormat::A1R5G5B5:
      i.dwRShift = 10, i.dwGShift = 5, i.dwBShift = 0, i.dwAShift = 15;
      i.dwRMask = 31, i.dwGMask = 31, i.dwBMask = 31, i.dwAMask = 1;
      break;
    case PixelFormat::X8R8G8B8:
      i.dwRShift = 16, i.dwGShift = 8, i.dwBShift = 0, i.dwAShift = 24;
      i.dwRMask = 255, i.dwGMask = 255, i.dwBMask = 255, i.dwAMask = 0;
      break;
    case PixelFormat::A8R8G8B8:
      i.dwRShift = 16, i.dwGShift = 8, i.dwBShift = 0, i.dwAShift = 24;
      i.dwRMask = 255, i.dwGMask = 255, i.dwBMask = 255, i.dwAMask = 255;
      break;
    case PixelFormat::Index8:
      break;
  }
  return i;
}
