// Groups, records and the list of named canvases a recorder watches.
#include "toolkit/canvas/CanvasRecorder.h"
#include <algorithm>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Canvas.h"

TCanvasRecorder* TCanvasRecorder::active_ = nullptr;

namespace {
// Every canvas that has a name. Never freed: canvases of static storage may outlive any
// ordinary static object.
std::vector<TCanvas*>& NamedCanvases() {
    static auto* canvases = new std::vector<TCanvas*>;
    return *canvases;
}
}  // namespace

void TCallGroup::Clear() {
    handler = nullptr;
    records.clear();
    args.clear();
    strings.clear();
    dropped = 0;
}

// ---- canvases ----

TCanvas::~TCanvas() {
    if (recorder_) recorder_->Forget(this);
    if (named_) {
        auto& all = NamedCanvases();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
}

void TCanvas::SetName(const std::string& name) {
    name_ = name;
    if (!named_) {
        NamedCanvases().push_back(this);
        named_ = true;
    }
    Watch(TCanvasRecorder::Active());
}

void TCanvas::Watch(TCanvasRecorder* recorder) {
    recorder_ = recorder;
    for (TCallLink* link : {&Pen.CallLink(), &Brush.CallLink(), &Font.CallLink()}) {
        link->recorder = recorder;
        link->canvas = recorder ? this : nullptr;
    }
}

// ---- the recorder ----

TCanvasRecorder::~TCanvasRecorder() {
    if (active_ == this) Stop();
}

void TCanvasRecorder::Start() {
    if (active_ && active_ != this) active_->Stop();
    active_ = this;
    for (TCanvas* c : NamedCanvases()) c->Watch(this);
}

void TCanvasRecorder::Stop() {
    for (TCanvas* c : NamedCanvases())
        if (c->recorder_ == this) c->Watch(nullptr);
    if (active_ == this) active_ = nullptr;
    names_.clear();
}

void TCanvasRecorder::RemoveSink(TCallSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void TCanvasRecorder::BeginGroup(const char* handler) {
    // A handler run from the platform's own drawing (a paint inside Repaint) records again.
    mutedOutside_.push_back(muted_);
    muted_ = 0;
    if (depth_ == 0) {
        group_.Clear();
        names_.clear();
        group_.handler = handler;
        group_.serial = ++groupsBegun_;
        depth_ = 1;
        return;
    }
    Open(TCallKind::Handler, nullptr, handler);
}

void TCanvasRecorder::EndGroup() {
    if (!mutedOutside_.empty()) {
        muted_ = mutedOutside_.back();
        mutedOutside_.pop_back();
    }
    if (depth_ > 1) return EndScope();
    if (depth_ == 0) return;
    depth_ = 0;
    names_.clear();
    if (group_.records.empty() && group_.dropped == 0) return;
    for (TCallSink* sink : std::vector<TCallSink*>(sinks_)) {
        try {
            sink->GroupDone(group_);
        } catch (...) {
            // A sink that fails (out of memory) loses this group; drawing goes on.
        }
    }
}

void TCanvasRecorder::EndScope() {
    if (depth_ <= 1) return;
    --depth_;
    // A handler run inside another one that drew nothing leaves no trace.
    if (!group_.records.empty() && group_.records.back().kind == TCallKind::Handler) {
        group_.records.pop_back();
        return;
    }
    group_.records.push_back({TCallKind::End, -1, "", static_cast<uint32_t>(group_.args.size()), 0});
}

void TCanvasRecorder::Forget(const TCanvas* canvas) {
    names_.erase(std::remove_if(names_.begin(), names_.end(), [&](const auto& n) { return n.first == canvas; }),
                 names_.end());
}

bool TCanvasRecorder::Begin(TCallKind kind, const TCanvas* canvas, const char* name) {
    if (group_.records.size() >= kMaxRecords) {
        ++group_.dropped;
        return false;
    }
    const int32_t who = NameOf(canvas);
    group_.records.push_back({kind, who, name, static_cast<uint32_t>(group_.args.size()), 0});
    return true;
}

void TCanvasRecorder::Open(TCallKind kind, const TCanvas* canvas, const char* name) {
    const int32_t who = canvas ? NameOf(canvas) : -1;
    group_.records.push_back({kind, who, name, static_cast<uint32_t>(group_.args.size()), 0});
    ++depth_;
}

int32_t TCanvasRecorder::NameOf(const TCanvas* canvas, const TBitmap* bitmap) {
    for (const auto& [c, index] : names_)
        if (c == canvas) return index;
    const int32_t index = Text(canvas->Name());
    names_.emplace_back(canvas, index);
    if (watcher_) watcher_->CanvasUsed(group_, index, *canvas, bitmap);
    return index;
}

int32_t TCanvasRecorder::Text(const std::string& s) {
    group_.strings.push_back(s);
    return static_cast<int32_t>(group_.strings.size() - 1);
}

void TCanvasRecorder::Push(TCallArgKind kind, int32_t a, int32_t b, int32_t c, int32_t d) {
    group_.args.push_back({kind, {a, b, c, d}});
    ++group_.records.back().argCount;
}

void TCanvasRecorder::Put(const TBitmap& b) { Push(TCallArgKind::Bitmap, NameOf(&b.Canvas(), &b)); }

void TCanvasRecorder::Put(const TBitmap* b) {
    if (b) Put(*b);
    else Push(TCallArgKind::Bitmap, -1);
}

void TCanvasRecorder::Put(TCallPoints p) {
    const int n = p.points && p.count > 0 ? p.count : 0;
    Push(TCallArgKind::Points, n);
    for (int i = 0; i < n; ++i) Put(p.points[i]);
}

// ---- pen, brush and font changes ----

void RecordProperty(const TCallLink& link, const char* property, TCallArgKind kind, int32_t value) {
    TCanvasRecorder& r = *link.recorder;
    if (!r.Recording() || !r.Begin(TCallKind::Property, link.canvas, property)) return;
    r.Push(kind, value);
}

void RecordProperty(const TCallLink& link, const char* property, const std::string& value) {
    TCanvasRecorder& r = *link.recorder;
    if (!r.Recording() || !r.Begin(TCallKind::Property, link.canvas, property)) return;
    r.Put(value);
}

void RecordProperty(const TCallLink& link, const char* property, const TBitmap* value) {
    TCanvasRecorder& r = *link.recorder;
    if (!r.Recording() || !r.Begin(TCallKind::Property, link.canvas, property)) return;
    r.Put(value);
}
