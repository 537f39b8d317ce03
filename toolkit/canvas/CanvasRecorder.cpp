// Groups, records and the list of named canvases a recorder watches.
#include "toolkit/canvas/CanvasRecorder.h"
#include <algorithm>
#include <cstring>
#include <set>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Canvas.h"

// Turns drawing calls on named canvases into compact records, gathered in group_ and handed to the
// sinks when the group finishes. Start and Stop attach and detach the canvases, and SetName states
// a canvas's present look so that its later calls have a starting point. Inside a group, Begin or
// Open adds a record and Push then appends arguments to the newest one, so a record's arguments
// must be pushed before the next record. depth_ counts the group and its open scopes, while muted_
// silences recording and is saved and zeroed for handlers and paints that run meanwhile.
TCanvasRecorder* TCanvasRecorder::active_ = nullptr;
const char* const kCallStateHeading = "(canvas state)";

namespace {
// Every canvas that has a name. Never freed: canvases of static storage may outlive any
// ordinary static object.
std::vector<TCanvas*>& AllNamed() {
    static auto* canvases = new std::vector<TCanvas*>;
    return *canvases;
}
}  // namespace

void TCallGroup::Clear() {
    handler = nullptr;
    serial = 0;
    startsRecording = false;
    records.clear();
    args.clear();
    strings.clear();
    pictures.clear();
    dropped = 0;
}

// Run-length encodes the pixels row by row, and a run carries on across row ends. The last two
// entries of runs are the current count and its pixel: pixels 5, 5, 7 give 2, 5, 1, 7. A count
// that reaches UINT32_MAX starts a new run of the same pixel instead of wrapping to zero.
TCallPicture TCallPicture::Of(const TSurface& surface) {
    TCallPicture p;
    p.width = surface.Width();
    p.height = surface.Height();
    for (int y = 0; y < p.height; ++y) {
        const uint32_t* row = surface.ScanLine(y);
        for (int x = 0; x < p.width; ++x) {
            if (!p.runs.empty() && p.runs[p.runs.size() - 1] == row[x] && p.runs[p.runs.size() - 2] < UINT32_MAX) {
                ++p.runs[p.runs.size() - 2];
                continue;
            }
            p.runs.push_back(1);
            p.runs.push_back(row[x]);
        }
    }
    return p;
}

void TCallPicture::To(TSurface& surface) const {
    surface.Resize(0, 0, 0);
    surface.Resize(width, height, 0);
    size_t run = 0;
    // `run` stays on the count of a pair, with its pixel at run + 1, and `left` is how much of
    // that count is still to be written. Runs 2, 5, 1, 7 write 5 twice, then step `run` from 0 to
    // 2 and write 7.
    uint32_t left = runs.empty() ? 0 : runs[0];
    for (int y = 0; y < height; ++y) {
        uint32_t* row = surface.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            while (left == 0 && run + 2 < runs.size()) left = runs[run += 2];
            // The runs ended before the surface was full; the remaining pixels stay as Resize left
            // them.
            if (left == 0) return;
            row[x] = runs[run + 1];
            --left;
        }
    }
}

// ---- canvases ----

TCanvas::~TCanvas() {
    if (recorder_) recorder_->Forget(this);
    if (named_) {
        auto& all = AllNamed();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
}

void TCanvas::SetName(const std::string& name) {
    name_ = name;
    // A canvas given a second name must not enter the list twice, or it would be stated twice at
    // Start.
    if (!named_) {
        AllNamed().push_back(this);
        named_ = true;
    }
    Watch(TCanvasRecorder::Active());
    // From now on its calls are recorded: the record starts from what it is now.
    if (recorder_) recorder_->Introduce(*this, bitmap_ != nullptr);
}

// The pen, brush and font report their own changes through their links, so these must switch
// together with the canvas. A null recorder detaches all of them.
void TCanvas::Watch(TCanvasRecorder* recorder) {
    recorder_ = recorder;
    for (TCallLink* link : {&Pen.CallLink(), &Brush.CallLink(), &Font.CallLink()}) {
        link->recorder = recorder;
        link->canvas = recorder ? this : nullptr;
    }
}

// ---- the recorder ----

TCanvasRecorder::~TCanvasRecorder() {
    // The canvases hold plain pointers to the recorder, so they are detached before it goes.
    if (active_ == this) Stop();
}

// Only one recorder is active, so another one is stopped first. Starting the one already active
// does nothing, even with stateFirst.
void TCanvasRecorder::Start(bool stateFirst) {
    if (active_ && active_ != this) active_->Stop();
    if (active_ == this) return;
    active_ = this;
    for (TCanvas* c : AllNamed()) c->Watch(this);
    if (!stateFirst || AllNamed().empty()) return;
    // What the canvases hold already is stated first, so that the calls that follow can be
    // run again from it.
    const bool ownGroup = depth_ == 0;
    if (ownGroup) BeginGroup(kCallStateHeading);
    // Set after BeginGroup, because opening a group clears this flag.
    group_.startsRecording = true;
    for (TCanvas* c : AllNamed()) IntroduceInGroup(*c, c->Bitmap() != nullptr);
    if (ownGroup) EndGroup();
}

// Detaches the canvases but leaves depth_ and group_ alone, so a group still running can be ended
// by its scope afterwards.
void TCanvasRecorder::Stop() {
    for (TCanvas* c : AllNamed())
        if (c->recorder_ == this) c->Watch(nullptr);
    if (active_ == this) active_ = nullptr;
    // A detached canvas no longer calls Forget when it is destroyed, so no address may be kept
    // here.
    names_.clear();
}

void TCanvasRecorder::RemoveSink(TCallSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void TCanvasRecorder::BeginGroup(const char* handler) {
    // The paint handler of a paint the platform opened: the paint is its group.
    if (!paintHandlers_.empty() && paintHandlers_.back() && handler &&
        std::strcmp(paintHandlers_.back(), handler) == 0) {
        // The name is used up by the first matching group. A further group of the same name inside
        // this paint becomes a Handler scope of its own.
        paintHandlers_.back() = nullptr;
        groupAbsorbed_.push_back(true);
        return;
    }
    // Every BeginGroup pushes one entry here, absorbed or not, and EndGroup pops one, so the two
    // must be paired. Only a group that was not absorbed saves muted_.
    groupAbsorbed_.push_back(false);
    // A handler run from the platform's own drawing (a paint inside Repaint) records again.
    mutedOutside_.push_back(muted_);
    muted_ = 0;
    if (depth_ == 0) {
        OpenGroup(handler);
        return;
    }
    Open(TCallKind::Handler, nullptr, handler);
}

void TCanvasRecorder::OpenGroup(const char* handler) {
    group_.Clear();
    // The cached indexes point into group_.strings, which has just been emptied.
    names_.clear();
    group_.handler = handler;
    // Taken even if the group ends up empty, so the first group gets 1 and a silent one leaves a
    // gap in what the sinks see.
    group_.serial = ++groupsBegun_;
    depth_ = 1;
}

void TCanvasRecorder::EndGroup() {
    if (!groupAbsorbed_.empty()) {
        const bool absorbed = groupAbsorbed_.back();
        groupAbsorbed_.pop_back();
        if (absorbed) return;
    }
    if (!mutedOutside_.empty()) {
        muted_ = mutedOutside_.back();
        mutedOutside_.pop_back();
    }
    // With a handler run inside another, depth_ goes 1, 2, then back to 1 here through EndScope;
    // the outer handler's end finds 1 and finishes the group.
    if (depth_ > 1) return EndScope();
    FinishGroup();
}

void TCanvasRecorder::FinishGroup() {
    if (depth_ == 0) return;
    // Cleared before the sinks run, so canvas calls made by a sink are not recorded into the group
    // it is reading.
    depth_ = 0;
    names_.clear();
    if (group_.records.empty() && group_.dropped == 0) return;
    // Loops over a copy, so a sink may add or remove sinks from GroupDone without upsetting the
    // loop.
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
    // A handler or a paint run inside another one that drew nothing leaves no trace.
    if (!group_.records.empty() &&
        (group_.records.back().kind == TCallKind::Handler || group_.records.back().kind == TCallKind::Paint)) {
        // The scope's own arguments go with its record. Its strings stay, since names_ may already
        // hold an index into them for later calls.
        group_.args.resize(group_.records.back().firstArg);
        group_.records.pop_back();
        pendingResult_.clear();
        return;
    }
    // firstArg is taken before the result is appended, so the result's arguments fall to this End.
    group_.records.push_back({TCallKind::End, -1, "", static_cast<uint32_t>(group_.args.size()), 0});
    // The routine's result, if it gave one, goes on its End.
    for (const TCallArg& a : pendingResult_) {
        group_.args.push_back(a);
        ++group_.records.back().argCount;
    }
    pendingResult_.clear();
}

bool TCanvasRecorder::BeginPaint(const TCanvas& canvas, const char* name, const TRect& clip, TCallRects kept) {
    mutedOutside_.push_back(muted_);
    muted_ = 0;
    if (depth_ == 0) OpenGroup(name);
    // At depth 0 the group opens first and the paint becomes a scope in it, so depth_ is 2 while
    // the paint runs.
    Open(TCallKind::Paint, &canvas, name);
    Put(clip);
    Put(kept);
    paintHandlers_.push_back(name);
    return true;
}

void TCanvasRecorder::EndPaint() {
    if (paintHandlers_.empty()) return;
    paintHandlers_.pop_back();
    EndScope();
    if (!mutedOutside_.empty()) {
        muted_ = mutedOutside_.back();
        mutedOutside_.pop_back();
    }
    if (depth_ == 1) FinishGroup();
}

void TCanvasRecorder::PlatformFill(const TCanvas& canvas, const TRect& rect, TColor colour) {
    if (!Recording() || !Begin(TCallKind::Procedure, &canvas, "FillSurface")) return;
    // The canvas is given again as an argument because the record is written as a free procedure
    // taking it.
    Put(canvas);
    Put(rect);
    Put(TCallColour{colour});
}

void TCanvasRecorder::PlatformResize(const TCanvas& canvas, int w, int h, TColor fill, const char* heading) {
    const bool ownGroup = depth_ == 0;
    if (ownGroup) BeginGroup(heading);
    const int mutedBefore = muted_;
    // The new size is recorded even while muted, since later calls draw on the resized canvas.
    muted_ = 0;
    BitmapCall(canvas, "SetSize", w, h, TCallColour{fill});
    muted_ = mutedBefore;
    if (ownGroup) EndGroup();
}

void TCanvasRecorder::Introduce(const TCanvas& canvas, bool created) {
    const bool ownGroup = depth_ == 0;
    if (ownGroup) BeginGroup(kCallStateHeading);
    IntroduceInGroup(canvas, created);
    if (ownGroup) EndGroup();
}

void TCanvasRecorder::IntroduceInGroup(const TCanvas& canvas, bool created) {
    // Stated even while muted: the calls that follow start from it.
    const int mutedBefore = muted_;
    muted_ = 0;
    const TBitmap* bitmap = canvas.Bitmap();
    if (created && bitmap) BitmapCall(canvas, "Create");
    // An empty surface has no first pixel to compare with, so nothing is said of its size or
    // pixels.
    if (const TSurface* s = canvas.Surface(); s && !s->Empty()) {
        // All one pixel value: a size and a colour say it; otherwise the pixels themselves.
        const uint32_t first = s->ScanLine(0)[0];
        bool uniform = true;
        for (int y = 0; y < s->Height() && uniform; ++y) {
            const uint32_t* row = s->ScanLine(y);
            for (int x = 0; x < s->Width(); ++x)
                if (row[x] != first) {
                    uniform = false;
                    break;
                }
        }
        // A 10 by 5 canvas gives SetSize(10, 5) when all white, SetSize(10, 5, colour) when all of
        // another colour, and a stored picture when mixed.
        if (uniform && first == PixelOf(clWhite)) BitmapCall(canvas, "SetSize", s->Width(), s->Height());
        else if (uniform) BitmapCall(canvas, "SetSize", s->Width(), s->Height(), TCallColour{ColorOf(first)});
        else BitmapProperty(canvas, "Picture", TCallPixels{*s});
    }
    if (bitmap && bitmap->Transparent()) BitmapProperty(canvas, "Transparent", true);
    if (bitmap && bitmap->TransparentMode() == tmFixed)
        BitmapProperty(canvas, "TransparentColor", TCallColour{bitmap->TransparentColor()});
    // The pen, brush and font where they differ from a new canvas's, through their own
    // setters so that they are written as code sets them.
    const TPen fresh;
    const TPen& pen = canvas.Pen;
    if (pen.Color() != fresh.Color()) Property(canvas, "Pen.Color", TCallColour{pen.Color()});
    if (pen.Width() != fresh.Width()) Property(canvas, "Pen.Width", pen.Width());
    if (pen.Style() != fresh.Style()) Property(canvas, "Pen.Style", pen.Style());
    if (pen.Mode() != fresh.Mode()) Property(canvas, "Pen.Mode", pen.Mode());
    const TBrush freshBrush;
    const TBrush& brush = canvas.Brush;
    // A pattern bitmap or a clear style is stated alone; the brush colour is then left out.
    if (const TBitmap* pattern = brush.Bitmap()) {
        Property(canvas, "Brush.Bitmap", pattern);
    } else if (brush.Style() == bsClear) {
        Property(canvas, "Brush.Style", bsClear);
    } else {
        if (brush.Color() != freshBrush.Color()) Property(canvas, "Brush.Color", TCallColour{brush.Color()});
        if (brush.Style() != freshBrush.Style()) Property(canvas, "Brush.Style", brush.Style());
    }
    // A bitmap's font, which is what a canvas of the calls as a program starts with.
    const TBitmap freshBitmap;
    const TFont& freshFont = freshBitmap.Canvas().Font;
    const TFont& font = canvas.Font;
    if (font.Name() != freshFont.Name()) Property(canvas, "Font.Name", font.Name());
    if (font.Height() != freshFont.Height()) Property(canvas, "Font.Height", font.Height());
    if (font.Style() != freshFont.Style()) Property(canvas, "Font.Style", TCallFontStyles{font.Style()});
    if (font.Color() != freshFont.Color()) Property(canvas, "Font.Color", TCallColour{font.Color()});
    if (font.Charset() != freshFont.Charset()) {
        // Pushed by hand because Put would mark the number as a plain Int rather than a Charset.
        if (Begin(TCallKind::Property, &canvas, "Font.Charset")) Push(TCallArgKind::Charset, font.Charset());
    }
    if (canvas.PenPos.X != 0 || canvas.PenPos.Y != 0) Call(canvas, "MoveTo", canvas.PenPos.X, canvas.PenPos.Y);
    if (const TSurface* s = canvas.Surface(); s && canvas.ClipRect() != s->Bounds())
        Property(canvas, "ClipRect", canvas.ClipRect());
    muted_ = mutedBefore;
}

std::vector<const TCanvas*> TCanvasRecorder::NamedCanvases() {
    return std::vector<const TCanvas*>(AllNamed().begin(), AllNamed().end());
}

const char* TCanvasRecorder::Intern(const std::string& s) {
    // Never freed: the names are used by groups that may outlive any static object.
    static auto* names = new std::set<std::string>;
    // Elements of a std::set do not move when others are inserted, so the pointer stays good, and
    // equal names share one.
    return names->insert(s).first->c_str();
}

// Without this, a new canvas created at the same address within the group would be taken for the
// old one and get its name.
void TCanvasRecorder::Forget(const TCanvas* canvas) {
    names_.erase(std::remove_if(names_.begin(), names_.end(), [&](const auto& n) { return n.first == canvas; }),
                 names_.end());
}

bool TCanvasRecorder::Begin(TCallKind kind, const TCanvas* canvas, const char* name) {
    // The false result matters: a caller that pushed arguments after a dropped call would add them
    // to the previous record.
    if (group_.records.size() >= kMaxRecords) {
        ++group_.dropped;
        return false;
    }
    // Looked up before the record is added, so the watcher sees the group as it was before this
    // call.
    const int32_t who = NameOf(canvas);
    group_.records.push_back({kind, who, name, static_cast<uint32_t>(group_.args.size()), 0});
    return true;
}

// Not held to kMaxRecords, unlike Begin: each step of depth_ needs its opening record for the
// later End to match. A group can therefore slightly exceed the limit.
void TCanvasRecorder::Open(TCallKind kind, const TCanvas* canvas, const char* name) {
    const int32_t who = canvas ? NameOf(canvas) : -1;
    group_.records.push_back({kind, who, name, static_cast<uint32_t>(group_.args.size()), 0});
    ++depth_;
}

int32_t TCanvasRecorder::NameOf(const TCanvas* canvas, const TBitmap* bitmap) {
    for (const auto& [c, index] : names_)
        if (c == canvas) return index;
    const int32_t index = Text(canvas->Name());
    // Entered before the watcher is told, so each canvas is announced once per group unless it is
    // forgotten. `bitmap` counts only on that first use.
    names_.emplace_back(canvas, index);
    if (watcher_) watcher_->CanvasUsed(group_, index, *canvas, bitmap);
    return index;
}

// Equal texts are not merged; each call adds a string and returns its index.
int32_t TCanvasRecorder::Text(const std::string& s) {
    group_.strings.push_back(s);
    return static_cast<int32_t>(group_.strings.size() - 1);
}

void TCanvasRecorder::Push(TCallArgKind kind, int32_t a, int32_t b, int32_t c, int32_t d) {
    group_.args.push_back({kind, {a, b, c, d}});
    // Counts towards the newest record, so one must exist already.
    ++group_.records.back().argCount;
}

void TCanvasRecorder::Put(const TBitmap& b) { Push(TCallArgKind::Bitmap, NameOf(&b.Canvas(), &b)); }

// Null is recorded as index -1. Without this overload a bitmap pointer would convert to bool and
// be recorded as one.
void TCanvasRecorder::Put(const TBitmap* b) {
    if (b) Put(*b);
    else Push(TCallArgKind::Bitmap, -1);
}

void TCanvasRecorder::Put(TCallPixels p) {
    group_.pictures.push_back(TCallPicture::Of(p.surface));
    Push(TCallArgKind::Picture, static_cast<int32_t>(group_.pictures.size() - 1));
}

void TCanvasRecorder::Put(TCallRects r) {
    // A null pointer or negative count is recorded as an empty list. Two rectangles take three
    // arguments: Rects with 2, then the two Rect entries, all included in argCount.
    const int n = r.rects && r.count > 0 ? r.count : 0;
    Push(TCallArgKind::Rects, n);
    for (int i = 0; i < n; ++i) Put(r.rects[i]);
}

void TCanvasRecorder::Put(TCallPoints p) {
    const int n = p.points && p.count > 0 ? p.count : 0;
    Push(TCallArgKind::Points, n);
    for (int i = 0; i < n; ++i) Put(p.points[i]);
}

// ---- pen, brush and font changes ----

void RecordProperty(const TCallLink& link, const char* property, TCallArgKind kind, int32_t value) {
    // The recorder is used without a test, so callers must check that the link has one.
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
    // Takes the pointer overload of Put, so removing a brush's bitmap is recorded as index -1.
    r.Put(value);
}
