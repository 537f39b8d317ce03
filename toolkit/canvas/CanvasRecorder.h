// The record of canvas calls: while a recorder watches, every public drawing call and every
// pen, brush and font change on a named canvas is stored as a compact record (what was called,
// the canvas by its owner's name, typed arguments), grouped by the run of the event handler
// that made it. Nothing is formatted here (CallFormat.h writes the text); a finished group is
// handed to the sinks. A canvas nobody watches holds a null recorder and pays one test of it
// per call.
//
// Owners name their canvases (TCanvas::SetName) when they create them; only named canvases are
// watched. The dispatch of a named event handler opens a group (TCallGroupScope); a toolkit
// routine opens a nested scope (TCallScope) so that the calls it makes fold beneath it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "toolkit/canvas/Brush.h"
#include "toolkit/canvas/CallLink.h"
#include "toolkit/canvas/Pen.h"
#include "toolkit/canvas/Surface.h"
#include "toolkit/canvas/Types.h"

// An argument: its kind and up to four integers (a point two, a rectangle four; a canvas,
// bitmap or text the index of its string in the group, -1 for none).
struct TCallArg {
    TCallArgKind kind;
    int32_t v[4];
};

enum class TCallKind : uint8_t {
    Call,      // name(arguments) on the canvas
    Property,  // name := the last argument on the canvas (the others are indexes: Pixels[x, y])
    Bitmap,    // name(arguments) on the bitmap that holds the canvas
    Routine,   // a toolkit routine, name(arguments); the records up to its End are its calls
    Handler,   // an event handler run from inside another one; ends at its End
    End,       // the end of a scope; a result of the scope's routine is its argument
    BitmapProperty,  // name := the last argument, on the bitmap that holds the canvas
    // A paint the platform runs on the canvas, named by the paint handler it runs (or by the
    // control, "pnlHeader.Paint"): the clip rectangle, then the parts of it that the paint
    // leaves as they were (a Rects list). A scope: the platform's own drawing and the
    // handler's calls are beneath it.
    Paint,
    Clipboard,  // Clipboard.name(arguments): the bitmap given to the desktop's clipboard
    Procedure,  // name(arguments) with no calls beneath it: the platform's own FillSurface
};

struct TCallRecord {
    TCallKind kind;
    int32_t canvas;    // index of the canvas's name in the group's strings; -1 for none
    const char* name;  // a string that lives as long as the program (a literal)
    uint32_t firstArg;
    uint32_t argCount;
};

// Pixels that came from outside the calls (a file, the clipboard, a canvas as it was when
// recording began), kept so that the calls can be run again to the same pixels: runs of equal
// pixels, each a count and a pixel value.
struct TCallPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> runs;  // count, pixel, count, pixel, ...

    static TCallPicture Of(const TSurface& surface);
    // Writes the pixels into `surface`, resized to the picture.
    void To(TSurface& surface) const;
};

// One run of a handler: the records in order and what they refer to.
struct TCallGroup {
    const char* handler = nullptr;
    // The group's place among every group the recorder began, those that recorded nothing
    // included: two groups ran one right after the other when their serials follow.
    uint64_t serial = 0;
    std::vector<TCallRecord> records;
    std::vector<TCallArg> args;
    std::vector<std::string> strings;
    std::vector<TCallPicture> pictures;
    // The statement of every canvas that recording began with (kCallStateHeading): what came
    // before it is no part of what follows.
    bool startsRecording = false;
    // Calls left out beyond the group's limit.
    uint64_t dropped = 0;

    void Clear();
};

// The heading of the group that states every watched canvas (its size, pixels, pen, brush,
// font) when recording starts with canvases already drawn, and of a canvas named while no
// handler runs.
extern const char* const kCallStateHeading;

// Receives every finished group that recorded at least one call.
class TCallSink {
public:
    virtual ~TCallSink() = default;
    virtual void GroupDone(const TCallGroup& group) = 0;
};

// Told of each canvas as the group running first refers to it, before the call that refers to
// it changes anything: what keeps pictures of the canvases as each group found them.
class TCallWatcher {
public:
    virtual ~TCallWatcher() = default;
    // `name` is the canvas's string in `group`; `bitmap` is the bitmap that holds the canvas
    // when it was referred to as one (an argument of Draw), else null.
    virtual void CanvasUsed(const TCallGroup& group, int32_t name, const TCanvas& canvas, const TBitmap* bitmap) = 0;
};

// Wrappers for arguments whose C++ type does not say how to write them.
struct TCallColour {
    TColor value;
};
struct TCallFontStyles {
    unsigned value;
};
// FloodFill's style (TFillStyle, of Canvas.h).
struct TCallFillStyle {
    int32_t value;
};
// DrawText's DT_ flags.
struct TCallTextFormat {
    unsigned value;
};
// A text block's alignment (ZubAlignLeft, ZubAlignRight, ZubAlignCentre).
struct TCallAlignment {
    int value;
};
// A name written as it is: Clipboard.
struct TCallWord {
    const char* text;
};
// The pixels of a surface, kept in the record.
struct TCallPixels {
    const TSurface& surface;
};
struct TCallRects {
    const TRect* rects;
    int count;
};
struct TCallPoints {
    const TPoint* points;
    int count;
};

class TCanvasRecorder {
public:
    // A group keeps at most this many records; calls beyond are counted, not stored.
    static constexpr size_t kMaxRecords = 200000;

    TCanvasRecorder() = default;
    TCanvasRecorder(const TCanvasRecorder&) = delete;
    TCanvasRecorder& operator=(const TCanvasRecorder&) = delete;
    ~TCanvasRecorder();

    // The recorder that watches every named canvas now (null when none). Start makes this one
    // it, attaching it to every named canvas and to each one named later; Stop detaches it.
    static TCanvasRecorder* Active() { return active_; }
    // With `stateFirst`, the first group states every named canvas as it is now (its size and
    // pixels, pen, brush and font: kCallStateHeading), so that the calls that follow can be run
    // again from it.
    void Start(bool stateFirst = false);
    void Stop();

    void AddSink(TCallSink* sink) { sinks_.push_back(sink); }
    void RemoveSink(TCallSink* sink);
    // One watcher at most; null for none.
    void SetWatcher(TCallWatcher* watcher) { watcher_ = watcher; }

    // A handler's run. Outside a group nothing is recorded; a group opened inside another one
    // is a nested Handler scope of it. A group that recorded nothing goes to no sink.
    void BeginGroup(const char* handler);
    void EndGroup();
    bool Recording() const { return depth_ > 0 && muted_ == 0; }

    // Each returns whether the call was recorded (Result may then follow).
    template <class... A>
    bool Call(const TCanvas& canvas, const char* name, const A&... args) {
        return Record(TCallKind::Call, canvas, name, args...);
    }
    template <class... A>
    bool Property(const TCanvas& canvas, const char* name, const A&... args) {
        return Record(TCallKind::Property, canvas, name, args...);
    }
    template <class... A>
    bool BitmapCall(const TCanvas& canvas, const char* name, const A&... args) {
        return Record(TCallKind::Bitmap, canvas, name, args...);
    }
    template <class... A>
    bool BitmapProperty(const TCanvas& canvas, const char* name, const A&... args) {
        return Record(TCallKind::BitmapProperty, canvas, name, args...);
    }
    // The clipboard given the bitmap of `canvas`.
    bool ClipboardCall(const TCanvas& canvas, const char* name) {
        if (!Recording() || !Begin(TCallKind::Clipboard, &canvas, name)) return false;
        Push(TCallArgKind::Bitmap, NameOf(&canvas));
        return true;
    }
    // What the call recorded last returned, written beside it.
    template <class... A>
    void Result(const A&... values) {
        if (group_.records.empty()) return;
        Push(TCallArgKind::Result);
        (Put(values), ...);
    }
    // A result of the innermost routine open now (on its End).
    template <class... A>
    void ScopeResult(const A&... values) {
        pendingResult_.clear();
        pendingResult_.push_back({TCallArgKind::Result, {}});
        TCallArgs collect{pendingResult_};
        (collect.Put(values), ...);
    }
    // A paint run by the platform: `name` is the paint handler it runs (its own group is then
    // this scope), or the control's paint. EndPaint closes an opened one.
    bool BeginPaint(const TCanvas& canvas, const char* name, const TRect& clip, TCallRects kept);
    void EndPaint();
    // A fill the platform makes on the canvas, outside the canvas's pen and brush (the face of
    // a control, a panel's bevel): one line, FillSurface(canvas, rect, colour).
    void PlatformFill(const TCanvas& canvas, const TRect& rect, TColor colour);

    // A control's canvas resized by the platform to w x h, new pixels in `fill`: one line,
    // name.SetSize(w, h, fill), in a group headed `heading` when no handler runs.
    void PlatformResize(const TCanvas& canvas, int w, int h, TColor fill, const char* heading);

    // States the canvas as it is now: its bitmap's creation, size, pixels unless they are all
    // white, its pen, brush, font and pen position where they differ from a new canvas's.
    // Inside a group it goes into the group; otherwise it is a group of its own.
    void Introduce(const TCanvas& canvas, bool created);

    // Every named canvas there is now, in the order they were named.
    static std::vector<const TCanvas*> NamedCanvases();

    // A string that lives as long as the program, for names made at run time ("pnlHeader.Paint").
    static const char* Intern(const std::string& s);
    // A routine's scope; returns whether it was opened (EndScope closes an opened one).
    template <class... A>
    bool BeginRoutine(const TCanvas& canvas, const char* name, const A&... args) {
        if (!Recording()) return false;
        Open(TCallKind::Routine, &canvas, name);
        (Put(args), ...);
        return true;
    }
    void EndScope();

    // While muted (a routine's own bookkeeping, the platform's own drawing), nothing is
    // recorded; a handler run meanwhile records its calls.
    void Mute() { ++muted_; }
    void Unmute() { --muted_; }

    // Called by a canvas that goes away: its name may not be looked up any more.
    void Forget(const TCanvas* canvas);

private:
    // Collects the arguments of a scope's result before its End exists.
    struct TCallArgs {
        std::vector<TCallArg>& out;
        void Put(TSize s) { out.push_back({TCallArgKind::Size, {s.cx, s.cy, 0, 0}}); }
        void Put(int v) { out.push_back({TCallArgKind::Int, {v, 0, 0, 0}}); }
    };
    template <class... A>
    bool Record(TCallKind kind, const TCanvas& canvas, const char* name, const A&... args) {
        if (!Recording()) return false;
        if (!Begin(kind, &canvas, name)) return false;
        (Put(args), ...);
        return true;
    }
    void IntroduceInGroup(const TCanvas& canvas, bool created);
    void OpenGroup(const char* handler);
    void FinishGroup();

    friend class TCanvas;
    friend void RecordProperty(const TCallLink&, const char*, TCallArgKind, int32_t);
    friend void RecordProperty(const TCallLink&, const char*, const std::string&);
    friend void RecordProperty(const TCallLink&, const char*, const TBitmap*);
    bool Begin(TCallKind kind, const TCanvas* canvas, const char* name);
    void Open(TCallKind kind, const TCanvas* canvas, const char* name);
    int32_t NameOf(const TCanvas* canvas, const TBitmap* bitmap = nullptr);
    int32_t Text(const std::string& s);
    void Push(TCallArgKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0);

    void Put(int v) { Push(TCallArgKind::Int, v); }
    void Put(bool v) { Push(TCallArgKind::Bool, v); }
    void Put(TCallColour c) { Push(TCallArgKind::Colour, c.value); }
    void Put(TCallFontStyles s) { Push(TCallArgKind::FontStyles, static_cast<int32_t>(s.value)); }
    void Put(const TPoint& p) { Push(TCallArgKind::Point, p.X, p.Y); }
    void Put(const TRect& r) { Push(TCallArgKind::Rect, r.Left, r.Top, r.Right, r.Bottom); }
    void Put(TPenStyle s) { Push(TCallArgKind::PenStyle, s); }
    void Put(TCallArgKind kind) { Push(kind); }
    void Put(TPenMode m) { Push(TCallArgKind::PenMode, m); }
    void Put(TBrushStyle s) { Push(TCallArgKind::BrushStyle, s); }
    void Put(const std::string& s) { Push(TCallArgKind::Text, Text(s)); }
    void Put(const TCanvas& c) { Push(TCallArgKind::Canvas, NameOf(&c)); }
    void Put(const TBitmap& b);
    void Put(const TBitmap* b);
    void Put(TCallPoints p);
    void Put(TCallTextFormat f) { Push(TCallArgKind::TextFormat, static_cast<int32_t>(f.value)); }
    void Put(TCallFillStyle s) { Push(TCallArgKind::FillStyle, s.value); }
    void Put(TCallAlignment a) { Push(TCallArgKind::Alignment, a.value); }
    void Put(TCallWord w) { Push(TCallArgKind::Word, Text(w.text)); }
    void Put(TSize s) { Push(TCallArgKind::Size, s.cx, s.cy); }
    void Put(TCallPixels p);
    void Put(TCallRects r);

    static TCanvasRecorder* active_;
    std::vector<TCallSink*> sinks_;
    TCallWatcher* watcher_ = nullptr;
    TCallGroup group_;
    uint64_t groupsBegun_ = 0;
    int depth_ = 0;
    int muted_ = 0;
    // A paint opened by the platform whose handler's group it stands for: that group's
    // opening and closing are taken by the paint (one count per paint open, innermost last).
    std::vector<const char*> paintHandlers_;
    // For each group opened, innermost last: whether a paint took it.
    std::vector<bool> groupAbsorbed_;
    std::vector<TCallArg> pendingResult_;
    std::vector<int> mutedOutside_;
    // Names of the group's canvases, looked up once per canvas and group.
    std::vector<std::pair<const TCanvas*, int32_t>> names_;
};

// The run of a named handler as a group (or a nested scope of the group running).
class TCallGroupScope {
public:
    explicit TCallGroupScope(const char* handler) : recorder_(TCanvasRecorder::Active()) {
        if (recorder_) recorder_->BeginGroup(handler);
    }
    ~TCallGroupScope() {
        if (recorder_) recorder_->EndGroup();
    }
    TCallGroupScope(const TCallGroupScope&) = delete;
    TCallGroupScope& operator=(const TCallGroupScope&) = delete;

private:
    TCanvasRecorder* recorder_;
};

// A toolkit routine's call on `canvas`: one line with its arguments, and the calls it makes
// beneath it. Costs one test of the canvas's recorder when nothing records.
class TCallScope {
public:
    template <class... A>
    TCallScope(const TCanvas& canvas, const char* name, const A&... args);
    ~TCallScope() {
        if (recorder_) recorder_->EndScope();
    }
    // What the routine returns, written beside its line.
    template <class... A>
    void Result(const A&... values) {
        if (recorder_) [[unlikely]] recorder_->ScopeResult(values...);
    }
    TCallScope(const TCallScope&) = delete;
    TCallScope& operator=(const TCallScope&) = delete;

private:
    TCanvasRecorder* recorder_ = nullptr;
};

// Keeps a routine's own bookkeeping on a canvas (restoring a colour to report a change) out of
// the record.
class TCallsMuted {
public:
    explicit TCallsMuted(TCanvasRecorder* recorder) : recorder_(recorder) {
        if (recorder_) recorder_->Mute();
    }
    ~TCallsMuted() {
        if (recorder_) recorder_->Unmute();
    }
    TCallsMuted(const TCallsMuted&) = delete;
    TCallsMuted& operator=(const TCallsMuted&) = delete;

private:
    TCanvasRecorder* recorder_;
};
