// The work every peer does in the peers benchmark, made once so that each peer gets the same
// input: the drawing's size, the pictures drawn with a key colour, the random lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace peers {

constexpr int W = 1008, H = 348;
constexpr size_t kPixels = static_cast<size_t>(W) * H;
constexpr size_t kBytes = kPixels * 4;

// Colours as 0xAARRGGBB words (the pixel layout of every peer here).
constexpr uint32_t kFillPixel = 0xFF0C2238u;  // RGB(12, 34, 56)
constexpr uint32_t kPenPixel = 0xFFC81E5Au;   // RGB(200, 30, 90)
constexpr uint32_t kGapPixel = 0xFFFFFFFFu;   // white
constexpr uint32_t kKeyPixel = 0xFF00FF00u;   // lime: the key colour of the pictures
constexpr uint32_t kFromPixel = 0xFF000080u;  // navy: gradients run from navy ...
constexpr uint32_t kToPixel = 0xFFFFFF00u;    // ... to yellow

struct Segment {
    int x0, y0, x1, y1;
};

// 1000 lines between random points of the drawing (the same every run).
const std::vector<Segment>& RandomSegments();

// A picture of opaque pixels, some of them the key colour: blocky has 64 x 32 blocks of key
// colour in a chequer, noisy a random half of its pixels.
const std::vector<uint32_t>& KeyPicture(bool noisy);

// The same picture as premultiplied alpha, key pixels fully transparent: how the peers that
// have no key colour leave pixels out.
const std::vector<uint32_t>& AlphaPicture(bool noisy);

// A picture of random opaque pixels.
const std::vector<uint32_t>& NoisePicture();

// The line of text of the text row, and the font size in pixels.
extern const std::string kTextLine;
constexpr int kTextPixels = 16;

}  // namespace peers
