// pixman's side: fills, copies, transparent draws, flip and mirror through a transform, and
// linear gradients, each composited onto a 32-bit image of the drawing's size.
#include <pixman.h>
#include <cstring>
#include <memory>
#include <vector>
#include "bench/peers/PeerRows.h"
#include "bench/peers/PeerWork.h"

namespace peers {

namespace {

// An image over its own pixels, freed with them.
struct Image {
    // Copies the given picture, or starts out white and opaque. Members are initialised in
    // declaration order, so pixels must stay declared before image, which takes its address. Rows
    // are W * 4 bytes apart, so the vector must hold at least W * H entries.
    explicit Image(pixman_format_code_t format, const std::vector<uint32_t>* from = nullptr)
        : pixels(from ? *from : std::vector<uint32_t>(kPixels, 0xFFFFFFFFu)),
          image(pixman_image_create_bits(format, W, H, pixels.data(), W * 4)) {}
    // Runs before the members are destroyed, so pixman lets go of the buffer while it still
    // exists.
    ~Image() { pixman_image_unref(image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    std::vector<uint32_t> pixels;
    pixman_image_t* image;
};

pixman_color_t Colour16(uint32_t argb) {
    // Multiplying by 0x101 repeats the byte, which spreads 0 to 255 over all 16 bits: 0x80 becomes
    // 0x8080, 0xFF becomes 0xFFFF.
    auto up = [](uint32_t v) { return static_cast<uint16_t>((v & 0xFF) * 0x101); };
    return {up(argb >> 16), up(argb >> 8), up(argb), up(argb >> 24)};
}

// The destination is not reset between passes, so with OVER each pass blends onto the result of
// the one before. src stays the caller's to release.
void Composite(benchmark::State& state, pixman_op_t op, pixman_image_t* src, Image& dst) {
    for (auto _ : state) {
        pixman_image_composite32(op, src, nullptr, dst.image, 0, 0, 0, 0, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
}

void Transformed(benchmark::State& state, bool vertical) {
    Image src(PIXMAN_x8r8g8b8, &NoisePicture()), dst(PIXMAN_x8r8g8b8);
    // Destination to source: (x, y) -> (x, H - y) or (W - x, y), pixel centres to centres.
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    if (vertical) {
        // With H = 100 the centre of row 0, at 0.5, maps to 99.5, the centre of row 99. An offset
        // of H - 1 would give 98.5, one row off.
        t.matrix[1][1] = pixman_int_to_fixed(-1);
        t.matrix[1][2] = pixman_int_to_fixed(H);
    } else {
        t.matrix[0][0] = pixman_int_to_fixed(-1);
        t.matrix[0][2] = pixman_int_to_fixed(W);
    }
    pixman_image_set_transform(src.image, &t);
    pixman_image_set_filter(src.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    Composite(state, PIXMAN_OP_SRC, src.image, dst);
}

void Gradient(benchmark::State& state, bool alongX) {
    Image dst(PIXMAN_x8r8g8b8);
    pixman_point_fixed_t p0{0, 0};
    pixman_point_fixed_t p1{pixman_int_to_fixed(alongX ? W : 0), pixman_int_to_fixed(alongX ? 0 : H)};
    const pixman_gradient_stop_t stops[2] = {{0, Colour16(kFromPixel)}, {pixman_int_to_fixed(1), Colour16(kToPixel)}};
    pixman_image_t* g = pixman_image_create_linear_gradient(&p0, &p1, stops, 2);
    Composite(state, PIXMAN_OP_SRC, g, dst);
    // No Image owns the gradient, so its reference is dropped by hand after the last pass.
    pixman_image_unref(g);
}

}  // namespace

// Each row does its set-up ahead of its state loop, which keeps image creation and picture copies
// out of the measured time.
void AddPixman() {
    Add("fill", "pixman", [](benchmark::State& state) {
        Image dst(PIXMAN_x8r8g8b8);
        const pixman_color_t colour = Colour16(kFillPixel);
        const pixman_rectangle16_t box{0, 0, W, H};
        for (auto _ : state) {
            pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst.image, &colour, 1, &box);
            benchmark::ClobberMemory();
        }
    });
    Add("copy", "pixman", [](benchmark::State& state) {
        Image src(PIXMAN_x8r8g8b8, &NoisePicture()), dst(PIXMAN_x8r8g8b8);
        Composite(state, PIXMAN_OP_SRC, src.image, dst);
    });
    Add("key_blocky", "pixman", [](benchmark::State& state) {
        // The source needs the format with alpha: as x8r8g8b8 it would count as opaque, and OVER
        // would replace every pixel.
        Image src(PIXMAN_a8r8g8b8, &AlphaPicture(false)), dst(PIXMAN_x8r8g8b8);
        Composite(state, PIXMAN_OP_OVER, src.image, dst);
    });
    Add("key_noisy", "pixman", [](benchmark::State& state) {
        Image src(PIXMAN_a8r8g8b8, &AlphaPicture(true)), dst(PIXMAN_x8r8g8b8);
        Composite(state, PIXMAN_OP_OVER, src.image, dst);
    });
    Add("flip", "pixman", [](benchmark::State& state) { Transformed(state, true); });
    Add("mirror", "pixman", [](benchmark::State& state) { Transformed(state, false); });
    Add("gradient_x", "pixman", [](benchmark::State& state) { Gradient(state, true); });
    Add("gradient_y", "pixman", [](benchmark::State& state) { Gradient(state, false); });
    Add("copyrect", "pixman", [](benchmark::State& state) {
        Image src(PIXMAN_x8r8g8b8, &NoisePicture()), dst(PIXMAN_x8r8g8b8);
        Composite(state, PIXMAN_OP_SRC, src.image, dst);
    });
}

}  // namespace peers
