// libFuzzer target for the bitmap file reader: any input either loads or is refused with the
// platform's error, never reads out of bounds; whatever loads writes and reads back to the
// same pixels.
#include <cstdint>
#include <cstdlib>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap bmp;
    try {
        ReadBmp(data, size, bmp);
    } catch (const Exception&) {
        return 0;
    }
    const std::vector<uint8_t> bytes = WriteBmp(bmp);
    TBitmap back;
    ReadBmp(bytes.data(), bytes.size(), back);  // a file we wrote must load
    if (back.Width() != bmp.Width() || back.Height() != bmp.Height()) std::abort();
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (back.ScanLine(y)[x] != bmp.ScanLine(y)[x]) std::abort();
    return 0;
}
