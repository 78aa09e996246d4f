#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zyld::kit {

// Colours are 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// A picture in memory, rows top to bottom: what a bitmap compatible with the screen is on the
// platform the description was written for.
class Bitmap {
public:
    // Refuses non-positive and absurd sizes, as the platform refuses to create such bitmaps.
    static std::optional<Bitmap> Create(int width, int height, Color fill = kBlack);

    Bitmap() = default;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    Color Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
    void SetPixel(int x, int y, Color color) { m_pixels[Index(x, y)] = color; }
    const std::vector<Color>& Pixels() const { return m_pixels; }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    Bitmap(int width, int height, Color fill);
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_pixels;
};

// Copies a device-independent bitmap (information header with its colour table, and the pixel
// bits) unscaled into target at (0, 0), clipped to target. Takes uncompressed 1, 4, 8, 16, 24
// and 32 bits per pixel, bottom-up and top-down, and bit-field masks; false, drawing nothing,
// for other formats and for pixel data shorter than the header promises.
bool DrawDib(Bitmap& target, std::span<const std::uint8_t> info,
             std::span<const std::uint8_t> bits);

}  // namespace zyld::kit
