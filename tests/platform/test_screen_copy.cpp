// Copying rows of a surface onto the screen's image: every width a rubber band's rectangles
// take, exactly the pixels asked for and nothing beside them.
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>
#include "platform/forms/qt/ScreenCopy.h"

TEST(ScreenCopy, RowsOfEveryWidthAreCopiedExactlyAndNothingBeside) {
    std::mt19937 random(7);
    const int fromStride = 97, toStride = 131;  // pixels, unlike each other
    for (int width = 1; width <= 90; ++width) {
        for (int height = 1; height <= 3; ++height) {
            std::vector<uint32_t> from(static_cast<size_t>(fromStride) * 4), to(static_cast<size_t>(toStride) * 5);
            for (uint32_t& p : from) p = random();
            for (uint32_t& p : to) p = 0xDEADBEEFu;
            const int fx = 3, tx = 5, ty = 1;  // copied from (3, 0) to (5, 1)
            CopyPixelRows(reinterpret_cast<const uchar*>(from.data() + fx), fromStride * 4,
                          reinterpret_cast<uchar*>(to.data() + ty * toStride + tx), toStride * 4, width, height);
            int wrong = 0;
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < toStride; ++x) {
                    const bool inside = y >= ty && y < ty + height && x >= tx && x < tx + width;
                    const uint32_t want = inside ? from[static_cast<size_t>((y - ty) * fromStride + fx + x - tx)] : 0xDEADBEEFu;
                    wrong += to[static_cast<size_t>(y * toStride + x)] != want;
                }
            }
            EXPECT_EQ(wrong, 0) << width << " x " << height;
        }
    }
}
