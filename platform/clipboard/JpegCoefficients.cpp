// Called by libjpeg from its C frames: nothing here throws or holds anything with a destructor;
// errors leave through libjpeg's error_exit (a longjmp back to the reader).
#include "platform/clipboard/JpegCoefficients.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <jerror.h>

// One coefficient array of one component. It stands in for libjpeg's own array record, which
// only its memory manager looks inside, so the pointer handed out is ours alone.
struct TJpegCoefficientArray {
    JDIMENSION blocksPerRow = 0, rows = 0;
    JBLOCKARRAY rowPointers = nullptr;
    TJpegCoefficientArray* next = nullptr;
};

namespace {

// The rows of the band of iMCU row j (the rows one pass of the decoder makes) go in the bitmap
// no earlier than where the rows of band j + kLead start. While the rows of band k are made the
// decoder has read band k + 1 already and will read bands from k - 1 on (five bands around the
// one it makes when it smooths blocks of a file with missing scans): so what the rows of band k
// overwrite, bands below k - 1, is never read again. Two would do; four leaves a margin.
constexpr size_t kLead = 4;
// Coefficient blocks on cache lines, as libjpeg's own arrays are.
constexpr uintptr_t kAlign = 64;

void Fail(j_common_ptr c, int code) {
    c->err->msg_code = code;
    (*c->err->error_exit)(c);
}

TJpegCoefficientRoom& RoomOf(j_common_ptr c) { return *static_cast<TJpegCoefficientRoom*>(c->client_data); }

jvirt_barray_ptr Request(j_common_ptr c, int pool, boolean, JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION) {
    if (pool != JPOOL_IMAGE) Fail(c, JERR_BAD_POOL_ID);
    TJpegCoefficientRoom& room = RoomOf(c);
    auto* a = static_cast<TJpegCoefficientArray*>((*c->mem->alloc_small)(c, JPOOL_IMAGE, sizeof(TJpegCoefficientArray)));
    *a = TJpegCoefficientArray{blocksPerRow, rows, nullptr, room.arrays};
    room.arrays = a;
    return reinterpret_cast<jvirt_barray_ptr>(a);
}

uint8_t* Aligned(uint8_t* p) { return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + kAlign - 1) & ~(kAlign - 1)); }

void Realize(j_common_ptr c) {
    TJpegCoefficientRoom& room = RoomOf(c);
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    const size_t bands = d->total_iMCU_rows;
    size_t bandBytes = 0;
    for (TJpegCoefficientArray* a = room.arrays; a != nullptr; a = a->next) {
        // Every component has the same number of bands, each of rows / bands block rows.
        if (bands == 0 || a->rows % bands != 0) Fail(c, JERR_BAD_VIRTUAL_ACCESS);
        a->rowPointers = static_cast<JBLOCKARRAY>((*c->mem->alloc_small)(c, JPOOL_IMAGE, sizeof(JBLOCKROW) * a->rows));
        bandBytes += size_t{a->rows / static_cast<JDIMENSION>(bands)} * a->blocksPerRow * sizeof(JBLOCK);
    }
    if (room.arrays != nullptr) {
        // Band by band, in the bitmap while there is room behind the rows made before it is read.
        const size_t bandRowBytes = size_t{static_cast<size_t>(d->max_v_samp_factor) * DCTSIZE} * room.rowBytes;
        uint8_t* const end = room.rows + room.rowBytes * room.height;
        uint8_t* at = room.rows;
        size_t inRoom = 0;
        for (; room.rows != nullptr && inRoom < bands; ++inRoom) {
            uint8_t* p = Aligned(std::max(at, room.rows + std::min(room.rowBytes * room.height, (inRoom + kLead) * bandRowBytes)));
            if (p > end || static_cast<size_t>(end - p) < bandBytes) break;
            at = p + bandBytes;
        }
        room.spillBytes = (bands - inRoom) * bandBytes + (bands > inRoom ? kAlign : 0);
        if (room.spillBytes > room.mostSpill) Fail(c, JERR_OUT_OF_MEMORY);
        // Fresh pages read as zeros: the spill costs memory only as the scans fill it.
        if (room.spillBytes > 0 && (room.spill = std::calloc(1, room.spillBytes)) == nullptr) Fail(c, JERR_OUT_OF_MEMORY);
        at = room.rows;
        uint8_t* spillAt = Aligned(static_cast<uint8_t*>(room.spill));
        for (size_t band = 0; band < bands; ++band) {
            uint8_t* p;
            if (band < inRoom) {
                p = Aligned(std::max(at, room.rows + std::min(room.rowBytes * room.height, (band + kLead) * bandRowBytes)));
                at = p + bandBytes;
                // The scans add to coefficients that start at zero.
                std::memset(p, 0, bandBytes);
            } else {
                p = spillAt;
                spillAt += bandBytes;
            }
            for (TJpegCoefficientArray* a = room.arrays; a != nullptr; a = a->next) {
                const JDIMENSION per = a->rows / static_cast<JDIMENSION>(bands);
                for (JDIMENSION r = 0; r < per; ++r, p += a->blocksPerRow * sizeof(JBLOCK))
                    a->rowPointers[band * per + r] = reinterpret_cast<JBLOCKROW>(p);
            }
        }
    }
    room.realize(c);
}

JBLOCKARRAY Access(j_common_ptr c, jvirt_barray_ptr ptr, JDIMENSION start, JDIMENSION count, boolean) {
    auto* a = reinterpret_cast<TJpegCoefficientArray*>(ptr);
    if (a->rowPointers == nullptr || start > a->rows || count > a->rows - start) Fail(c, JERR_BAD_VIRTUAL_ACCESS);
    return a->rowPointers + start;
}

}  // namespace

TJpegCoefficientRoom::~TJpegCoefficientRoom() { std::free(spill); }

void PlaceJpegCoefficients(j_decompress_ptr c, TJpegCoefficientRoom& room) {
    room.realize = c->mem->realize_virt_arrays;
    c->mem->request_virt_barray = Request;
    c->mem->realize_virt_arrays = Realize;
    c->mem->access_virt_barray = Access;
}
