// The workbench's editing and saving on the 1008 x 348 drawing, each beside its baseline in
// the same run:
//   pick-up move (the whole drawing, then the pick-up at the pointer; opaque and transparent)
//     beside one paint of the surface (the whole drawing copied onto the paint box);
//   JPEG save (TJPEGImage: copy, encode, safe replacement of the file) beside libjpeg used the
//     way cjpeg uses it (RGB rows read in beforehand, jpeg_set_defaults, quality 90 with baseline
//     tables, rows fed top to bottom, the stream written with stdio), in-process;
//   BMP save (encode, safe replacement) beside writing the same bytes with one write().
// The form runs under Qt's offscreen platform; the moves go straight to the mouse-move handler.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include "easel/F_Easel.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/SafeFile.h"
#include "platform/jpeg/JPEGImage.h"

namespace {

struct EditBenchForm {
    TfrmEasel* form = nullptr;
    ~EditBenchForm() {
        if (form) Application->DestroyForm(form);
    }
};

// One workbench for these benchmarks, with a drawing of flat areas and a gradient.
TfrmEasel* EditWorkbench() {
    static EditBenchForm owner;
    static TfrmEasel* form = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        // The start-up bitmaps are not in the benchmark's folder: their reports are swallowed.
        MessageBoxHook = [](const std::string&, const std::string&, TMessageIcon) {};
        TfrmEasel* f = nullptr;
        Application->CreateForm(f);
        MessageBoxHook = nullptr;
        f->Show();
        Application->ProcessMessages();
        TBitmap& d = *f->bmpDrawing;
        for (int y = 0; y < d.Height(); ++y)
            for (int x = 0; x < d.Width(); ++x) d.ScanLine(y)[x] = 0xFF000000u | static_cast<uint32_t>(x * 255 / d.Width()) << 16 | static_cast<uint32_t>(y * 255 / d.Height());
        d.Canvas().Brush.SetColor(clYellow);
        d.Canvas().Ellipse(100, 20, 900, 330);
        d.Canvas().Brush.SetColor(clRed);
        d.Canvas().Rectangle(300, 100, 600, 250);
        owner.form = f;
        return f;
    }();
    return form;
}

// A pick-up of 240 x 120 taken from the drawing (about a twelfth of it), a quarter of its
// pixels in the transparent colour (white).
std::unique_ptr<TBitmap> MakePickup(const TBitmap& drawing, bool transparent) {
    auto p = std::make_unique<TBitmap>();
    p->SetSize(240, 120);
    p->Canvas().CopyRect(Rect(0, 0, 240, 120), drawing.Canvas(), Rect(250, 80, 490, 200));
    p->Canvas().Brush.SetColor(clWhite);
    p->Canvas().FillRect(Rect(0, 0, 120, 60));
    p->SetTransparent(transparent);
    if (transparent) p->SetTransparentColor(clWhite);
    return p;
}

void BM_EaselEditPaint(benchmark::State& state) {
    TfrmEasel* f = EditWorkbench();
    f->rdoMethods->SetItemIndex(dmPointer);
    for (auto _ : state) {
        f->pntOnScreenPaint(f->pntOnScreen);
        benchmark::ClobberMemory();
    }
    Application->ProcessMessages();
}
BENCHMARK(BM_EaselEditPaint);

// Arg 0 opaque, 1 transparent.
void BM_EaselPickupMove(benchmark::State& state) {
    TfrmEasel* f = EditWorkbench();
    f->rdoMethods->SetItemIndex(dmPointer);
    f->bmpPickup = MakePickup(*f->bmpDrawing, state.range(0) != 0);
    int x = 0;
    for (auto _ : state) {
        f->pntOnScreenMouseMove(f->pntOnScreen, 0, 100 + x, 60 + (x & 63));
        x = (x + 7) & 511;
        benchmark::ClobberMemory();
    }
    f->bmpPickup.reset();
    Application->ProcessMessages();
    state.SetLabel(state.range(0) ? "transparent" : "opaque");
}
BENCHMARK(BM_EaselPickupMove)->Arg(0)->Arg(1);

std::string BenchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("easel-edit-bench-") + name)).string();
}

// libjpeg as cjpeg drives it: the input rows exist before the encoder starts (cjpeg reads the
// PPM as it goes, which costs it more, not less), defaults, quality 90 baseline, stdio output.
void EncodeLikeCjpeg(const std::vector<uint8_t>& rgb, int w, int h, const std::string& path) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    FILE* out = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(cinfo.next_scanline) * w * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

std::vector<uint8_t> RgbRows(const TBitmap& d) {
    std::vector<uint8_t> rgb(static_cast<size_t>(d.Width()) * d.Height() * 3);
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x) {
            const uint32_t px = d.ScanLine(y)[x];
            uint8_t* p = &rgb[(static_cast<size_t>(y) * d.Width() + x) * 3];
            p[0] = static_cast<uint8_t>(px >> 16);
            p[1] = static_cast<uint8_t>(px >> 8);
            p[2] = static_cast<uint8_t>(px);
        }
    return rgb;
}

// The same encoder into memory: the peer of our encoding step alone.
void BM_EaselJpegCjpegWayInMemory(benchmark::State& state) {
    TBitmap& d = *EditWorkbench()->bmpDrawing;
    const std::vector<uint8_t> rgb = RgbRows(d);
    for (auto _ : state) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        unsigned char* buf = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buf, &size);
        cinfo.image_width = static_cast<JDIMENSION>(d.Width());
        cinfo.image_height = static_cast<JDIMENSION>(d.Height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(cinfo.next_scanline) * d.Width() * 3);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        benchmark::DoNotOptimize(buf);
        std::free(buf);
    }
}
BENCHMARK(BM_EaselJpegCjpegWayInMemory)->Unit(benchmark::kMillisecond);

void BM_EaselJpegCjpegWay(benchmark::State& state) {
    TBitmap& d = *EditWorkbench()->bmpDrawing;
    const std::vector<uint8_t> rgb = RgbRows(d);
    const std::string path = BenchFile("peer.jpg");
    for (auto _ : state) EncodeLikeCjpeg(rgb, d.Width(), d.Height(), path);
    std::remove(path.c_str());
}
BENCHMARK(BM_EaselJpegCjpegWay)->Unit(benchmark::kMillisecond)->UseRealTime();

// What Save does for a ".JPG" name, the dialog left out.
void BM_EaselJpegSave(benchmark::State& state) {
    TBitmap& d = *EditWorkbench()->bmpDrawing;
    const std::string path = BenchFile("ours.jpg");
    for (auto _ : state) {
        TJPEGImage jpeg;
        jpeg.Assign(d);
        jpeg.SaveToFile(path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_EaselJpegSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same encoding without the file: how much of the save is the encoder.
void BM_EaselJpegEncodeOnly(benchmark::State& state) {
    TBitmap& d = *EditWorkbench()->bmpDrawing;
    for (auto _ : state) {
        TJPEGImage jpeg;
        jpeg.Assign(d);
        benchmark::DoNotOptimize(jpeg.SaveToBytes());
    }
}
BENCHMARK(BM_EaselJpegEncodeOnly)->Unit(benchmark::kMillisecond);

void BM_EaselBmpOneWrite(benchmark::State& state) {
    const std::vector<uint8_t> bytes = EditWorkbench()->bmpDrawing->SaveToBytes();
    const std::string path = BenchFile("peer.bmp");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
        ::close(fd);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_EaselBmpOneWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One write() followed by fsync(): the same bytes made durable, as the safe replacement does.
void BM_EaselBmpOneWriteFsync(benchmark::State& state) {
    const std::vector<uint8_t> bytes = EditWorkbench()->bmpDrawing->SaveToBytes();
    const std::string path = BenchFile("peer-sync.bmp");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
        ::fsync(fd);
        ::close(fd);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_EaselBmpOneWriteFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The parts of our save: encoding the file's bytes, and the safe replacement of the file.
void BM_EaselBmpEncodeOnly(benchmark::State& state) {
    TBitmap& d = *EditWorkbench()->bmpDrawing;
    for (auto _ : state) benchmark::DoNotOptimize(d.SaveToBytes());
}
BENCHMARK(BM_EaselBmpEncodeOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EaselBmpReplaceOnly(benchmark::State& state) {
    const std::vector<uint8_t> bytes = EditWorkbench()->bmpDrawing->SaveToBytes();
    const std::string path = BenchFile("replace.bmp");
    for (auto _ : state) WriteFileReplacing(path, bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_EaselBmpReplaceOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What Save does for a ".BMP" name, the dialog left out.
void BM_EaselBmpSave(benchmark::State& state) {
    TBitmap& d = *EditWorkbench()->bmpDrawing;
    const std::string path = BenchFile("ours.bmp");
    for (auto _ : state) WriteFileReplacing(path, d.SaveToBytes());
    std::remove(path.c_str());
}
BENCHMARK(BM_EaselBmpSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
