// Where a multi-scan JPEG's coefficients live while its scans are read: in the bitmap's own rows.
//
// A progressive (or multi-scan) file gives no pixel until its last scan is in, so libjpeg keeps
// every DCT coefficient of the picture, two bytes a sample: a grey picture needs half the
// bitmap's size again, a 4:2:0 colour one three quarters, a 4:4:4 one one and a half, on top of
// the bitmap. But rows are made top to bottom, and once the rows of one band of the picture are
// made its coefficients are never read again. So the coefficients of each band are laid in the
// bitmap's memory past the rows that will be made before that band is read, and the rows then
// overwrite only coefficients already used; what does not fit that way (a 4:4:4 picture's last
// third or so) goes in a block of its own. A grey or 4:2:0 picture then costs its bitmap alone,
// a 4:4:4 one 1.5 bitmaps: its coefficients alone are that much.
//
// libjpeg's memory manager is an object of function pointers, public in jpeglib.h: the three
// that request, realise and hand out its arrays of coefficient blocks are replaced by ours, the
// others (and those arrays of other kinds) stay libjpeg's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

// The room given to the coefficients and what became of it. Lives as long as the decompressor;
// `spill` is freed by its destructor.
struct TJpegCoefficientRoom {
    uint8_t* rows = nullptr;    // the bitmap's first row
    size_t rowBytes = 0;        // from one row to the next
    size_t height = 0;          // rows
    size_t mostSpill = 0;       // the most a block of its own may take; more is "out of memory"
    void* spill = nullptr;
    size_t spillBytes = 0;
    // libjpeg's own realisation, for its arrays of other kinds.
    void (*realize)(j_common_ptr) = nullptr;
    struct TJpegCoefficientArray* arrays = nullptr;
    TJpegCoefficientRoom() = default;
    TJpegCoefficientRoom(const TJpegCoefficientRoom&) = delete;
    TJpegCoefficientRoom& operator=(const TJpegCoefficientRoom&) = delete;
    ~TJpegCoefficientRoom();
};

// Makes `c`'s coefficient arrays live in `room` from now on. Call after jpeg_create_decompress
// and before jpeg_start_decompress, with `room` filled in and `c->client_data` pointing to it.
// Errors come through libjpeg's error_exit: JERR_OUT_OF_MEMORY when the spill would pass
// `mostSpill` or cannot be had.
void PlaceJpegCoefficients(j_decompress_ptr c, TJpegCoefficientRoom& room);
