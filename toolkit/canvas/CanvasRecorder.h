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
    End,
};

struct TCallRecord {
    TCallKind kind;
    int32_t canvas;    // index of the canvas's name in the group's strings; -1 for none
    const char* name;  // a string that lives as long as the program (a literal)
    uint32_t firstArg;
    uint32_t argCount;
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
    // Calls left out beyond the group's limit.
    uint64_t dropped = 0;

    void Clear();
};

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
    void Start();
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

    template <class... A>
    void Call(const TCanvas& canvas, const char* name, const A&... args) {
        if (!Recording()) return;
        if (!Begin(TCallKind::Call, &canvas, name)) return;
        (Put(args), ...);
    }
    template <class... A>
    void Property(const TCanvas& canvas, const char* name, const A&... args) {
        if (!Recording()) return;
        if (!Begin(TCallKind::Property, &canvas, name)) return;
        (Put(args), ...);
    }
    template <class... A>
    void BitmapCall(const TCanvas& canvas, const char* name, const A&... args) {
        if (!Recording()) return;
        if (!Begin(TCallKind::Bitmap, &canvas, name)) return;
        (Put(args), ...);
    }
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
    void Put(TPenMode m) { Push(TCallArgKind::PenMode, m); }
    void Put(TBrushStyle s) { Push(TCallArgKind::BrushStyle, s); }
    void Put(const std::string& s) { Push(TCallArgKind::Text, Text(s)); }
    void Put(const TCanvas& c) { Push(TCallArgKind::Canvas, NameOf(&c)); }
    void Put(const TBitmap& b);
    void Put(const TBitmap* b);
    void Put(TCallPoints p);
    void Put(TCallTextFormat f) { Push(TCallArgKind::TextFormat, static_cast<int32_t>(f.value)); }
    void Put(TCallFillStyle s) { Push(TCallArgKind::FillStyle, s.value); }

    static TCanvasRecorder* active_;
    std::vector<TCallSink*> sinks_;
    TCallWatcher* watcher_ = nullptr;
    TCallGroup group_;
    uint64_t groupsBegun_ = 0;
    int depth_ = 0;
    int muted_ = 0;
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
