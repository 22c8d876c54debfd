/*
 * Saves and loads pictures of 0x00RRGGBB pixels with libpng. WritePng encodes the whole file into
 * memory through a custom write callback and only then hands the bytes to WriteFileAtomic. ReadPng
 * uses libpng's simplified API to convert any colour type to 8-bit RGB and packs the result back
 * into pixels.
 */
#include "platform/Png.hpp"

#include <png.h>

#include <string>
#include <vector>

#include "platform/Files.hpp"

namespace platform {

namespace {
// libpng's write callback: appends each chunk to the std::string set as the I/O pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// Everything already sits in the string, so a flush has nothing to do.
void NoFlush(png_structp) {}
}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  std::string encoded;
  // Both buffers are built before setjmp, so a longjmp from a libpng error never jumps over their
  // construction.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports encoding errors by jumping back here, and both structs are freed on that path.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot encode " + path;
    return false;
  }
  png_set_write_fn(png, &encoded, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // The top byte is ignored: 0x00112233 becomes the bytes 11 22 33.
      row[3 * x] = (src[x] >> 16) & 0xFF;
      row[3 * x + 1] = (src[x] >> 8) & 0xFF;
      row[3 * x + 2] = src[x] & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The file on disk is only touched after encoding has fully succeeded.
  return WriteFileAtomic(path, encoded, error);
}

bool ReadPng(const std::string& path, std::vector<std::uint32_t>& pixels, int& width, int& height,
             std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  // Set after the header has been read, so libpng converts whatever colour type the file holds to
  // 8-bit RGB.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < buffer.size(); ++i)
    buffer[i] = static_cast<std::uint32_t>(bytes[3 * i]) << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
  pixels = std::move(buffer);
  return true;
}

}  // namespace platform
