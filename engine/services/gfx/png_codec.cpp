// PNG reading and writing through libpng. Errors longjmp out of libpng, so the
// functions that call it hold no C++ objects with destructors across setjmp.
#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/services/gfx/pixels.h"

namespace gfx {
namespace {

// Where DecodePNG's input is read from: the caller's byte string and the offset of the next unread
// byte, kept on DecodePNG's stack for the whole decode.
struct ReadCursor {
  const std::string* bytes;
  size_t pos;
};

// libpng's read callback copies the next length bytes and advances pos. A request past the end
// raises png_error, which longjmps back to the setjmp in DecodeRows so it returns false.
void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  if (cursor->pos + length > cursor->bytes->size()) png_error(png, "truncated");
  std::memcpy(data, cursor->bytes->data() + cursor->pos, length);
  cursor->pos += length;
}

// libpng's write callback appends each piece of encoded output to the std::string given as the io
// pointer, which is EncodePNGBytes' local buffer.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Output goes into a string, so there is nothing to flush.
void FlushNothing(png_structp) {}

// Quiet warnings: a bad chunk in a data file is not worth a line on stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

// Images larger than this are refused: a forged header must not make us
// allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

// The caller owns the image, the cursor and the row vector and passes them as pointers. No object
// with a destructor lives in this frame across setjmp, and any png_error after it lands here as
// false.
bool DecodeRows(png_structp png, png_infop info, ReadCursor* cursor, RgbaImage* out,
                std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, cursor, ReadFromMemory);
  // libpng refuses a header wider or taller than kMaxSide while png_read_info runs.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  // Total pixels are capped at 2^26 as well. A 16384 x 16384 image passes the side limit but has
  // 2^28 pixels, so it is refused.
  if (size_t(width) * height > (size_t(1) << 26)) png_error(png, "image too large");
  int colour = png_get_color_type(png, info);
  // Palette, low bit depths and tRNS all become plain 8-bit channels.
  png_set_expand(png);
  png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // A filler alpha of 0xFF is added only where the image has no alpha channel, so every colour
  // type ends as four 8-bit bytes per pixel.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Lets png_read_image run the interlace passes itself, so the rows come out whole.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // After the transforms a row must be exactly width * 4 bytes, or the row pointers below would
  // not match the buffer.
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row size");
  out->width = int(width);
  out->height = int(height);
  out->px.assign(size_t(width) * height * 4, 0);
  rows->resize(height);
  // The row pointers aim straight into out->px, so libpng decodes in place, top row first.
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = out->px.data() + size_t(y) * width * 4;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return true;
}

// Follows the same setjmp rule as DecodeRows: the caller owns every buffer, and a libpng error
// returns false.
bool EncodeRows(png_structp png, png_infop info, const RgbaImage* image, int level, bool opaque,
                std::string* out, std::vector<uint8_t>* rgb, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, WriteToString, FlushNothing);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  rows->resize(size_t(image->height));
  // For an opaque image the alpha is dropped: the first three bytes of each pixel are copied into
  // the rgb buffer.
  if (opaque) {
    rgb->resize(size_t(image->width) * size_t(image->height) * 3);
    for (size_t i = 0, n = size_t(image->width) * size_t(image->height); i < n; ++i)
      std::memcpy(rgb->data() + i * 3, image->px.data() + i * 4, 3);
    for (int y = 0; y < image->height; ++y)
      (*rows)[size_t(y)] = rgb->data() + size_t(y) * size_t(image->width) * 3;
  } else {
    // png_write_image takes non-const row pointers, so the image's rows are cast.
    for (int y = 0; y < image->height; ++y)
      (*rows)[size_t(y)] = const_cast<png_bytep>(image->At(0, y));
  }
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodePNG(const std::string& bytes, RgbaImage& out) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  ReadCursor cursor{&bytes, 0};
  std::vector<png_bytep> rows;
  RgbaImage image;
  bool ok = DecodeRows(png, info, &cursor, &image, &rows);
  // libpng's structs are freed on both success and failure.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok || image.width <= 0 || image.height <= 0) return false;
  out = std::move(image);
  return true;
}

bool EncodePNGBytes(const RgbaImage& image, int level, std::string& out) {
  if (image.width <= 0 || image.height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  bool opaque = true;
  // The scan starts at the first alpha byte, index 3, and stops at the first alpha below 255.
  for (size_t i = 3; i < image.px.size() && opaque; i += 4) opaque = image.px[i] == 255;
  std::string bytes;
  std::vector<uint8_t> rgb;
  std::vector<png_bytep> rows;
  // The level is clamped, so 12 becomes 9 and -1 becomes 0.
  bool ok = EncodeRows(png, info, &image, std::clamp(level, 0, 9), opaque, &bytes, &rgb, &rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) return false;
  out = std::move(bytes);
  return true;
}

void ApplyMaskColour(RgbaImage& image) {
  // The i + 3 bound leaves any trailing partial pixel untouched.
  for (size_t i = 0; i + 3 < image.px.size(); i += 4)
    if (image.px[i] == 0 && image.px[i + 1] == 0 && image.px[i + 2] == 0) image.px[i + 3] = 0;
}

void FillOpaqueBlack(RgbaImage& image) {
  for (size_t i = 0; i + 3 < image.px.size(); i += 4) {
    image.px[i] = image.px[i + 1] = image.px[i + 2] = 0;
    image.px[i + 3] = 255;
  }
}

}  // namespace gfx
