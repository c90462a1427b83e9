// Window dumps (xwd's format) for the desktop measurements: turned into PNG
// files to look at, or compared pixel by pixel.
//
// Usage: window_shot png IN.xwd OUT.png
//        window_shot compare A.xwd B.xwd   (prints how many pixels differ)
//        window_shot text IN.xwd X Y W H OUT.png
// `text` cuts out a rectangle of light text on a dark band and writes it
// four times as large, dark on light, in grey: what a text reader (OCR)
// reads best.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The pixels of a dump as RGB bytes, rows top first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

std::uint32_t Field(const std::vector<std::uint8_t>& bytes, std::size_t index) {
  std::size_t at = index * 4;
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The colour in `pixel` under `mask`, as 0 ... 255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  std::uint32_t top = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

std::optional<Picture> Read(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 100) return std::nullopt;
  const std::uint32_t headerSize = Field(bytes, 0), byteOrder = Field(bytes, 7), bitsPerPixel = Field(bytes, 11);
  const std::uint32_t bytesPerLine = Field(bytes, 12), colours = Field(bytes, 19);
  const std::uint32_t red = Field(bytes, 14), green = Field(bytes, 15), blue = Field(bytes, 16);
  Picture picture;
  picture.width = static_cast<int>(Field(bytes, 4));
  picture.height = static_cast<int>(Field(bytes, 5));
  const std::size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || bytes.size() < start + bytesPerLine * static_cast<std::size_t>(picture.height)) {
    return std::nullopt;
  }
  picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = bytes.data() + start + y * bytesPerLine + x * 4;
      std::uint32_t pixel = byteOrder == 0 ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24
                                           : static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
      picture.rgb.push_back(Channel(pixel, red));
      picture.rgb.push_back(Channel(pixel, green));
      picture.rgb.push_back(Channel(pixel, blue));
    }
  }
  return picture;
}

int ToPng(const Picture& picture, const char* file) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgb.data()), picture.width, picture.height,
                                         24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr || IMG_SavePNG(surface, file) != 0) {
    std::fprintf(stderr, "%s not written: %s\n", file, SDL_GetError());
    return 1;
  }
  SDL_FreeSurface(surface);
  return 0;
}

int Compare(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    differing += std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0 ? 1 : 0;
  }
  std::printf("%zu of %zu pixels differ\n", differing, a.rgb.size() / 3);
  return 0;
}

// The rectangle at (x, y), w by h pixels, scaled up `scale` times, its
// brightness inverted; nullopt when it does not lie inside the picture.
std::optional<Picture> TextPicture(const Picture& picture, int x, int y, int w, int h, int scale) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture.width || y + h > picture.height) return std::nullopt;
  Picture cut;
  cut.width = w * scale;
  cut.height = h * scale;
  cut.rgb.resize(static_cast<std::size_t>(cut.width) * cut.height * 3);
  for (int row = 0; row < cut.height; ++row) {
    for (int column = 0; column < cut.width; ++column) {
      const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y + row / scale) * picture.width + x + column / scale) * 3];
      const auto grey = static_cast<std::uint8_t>(255 - (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100);
      std::uint8_t* q = &cut.rgb[(static_cast<std::size_t>(row) * cut.width + column) * 3];
      q[0] = q[1] = q[2] = grey;
    }
  }
  return cut;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_shot png IN.xwd OUT.png | window_shot compare A.xwd B.xwd |\n"
               "       window_shot text IN.xwd X Y W H OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool text = argc == 8 && std::strcmp(argv[1], "text") == 0;
  if (!text && (argc != 4 || (std::strcmp(argv[1], "png") != 0 && std::strcmp(argv[1], "compare") != 0))) {
    return Usage();
  }
  std::optional<Picture> first = Read(argv[2]);
  if (!first) {
    std::fprintf(stderr, "%s is not a 32-bit window dump\n", argv[2]);
    return 1;
  }
  if (text) {
    std::optional<Picture> cut =
        TextPicture(*first, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), 4);
    if (!cut) {
      std::fprintf(stderr, "the rectangle does not lie inside %s\n", argv[2]);
      return 1;
    }
    return ToPng(*cut, argv[7]);
  }
  if (std::strcmp(argv[1], "png") == 0) return ToPng(*first, argv[3]);
  std::optional<Picture> second = Read(argv[3]);
  if (!second) {
    std::fprintf(stderr, "%s is not a 32-bit window dump\n", argv[3]);
    return 1;
  }
  return Compare(*first, *second);
}
