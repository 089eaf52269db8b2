/*
 * Holds the figures of a drawing in drawing order and maps between world and screen coordinates
 * for the window. It also runs zoom, scroll and selection, hands out branch numbers and keeps
 * branch ends on their node records. Every change of view ends in SetViewRect, which rebuilds
 * visibleList (indices of figures inside viewRect), so that list is current only after a view
 * change or an explicit BuildVisibleList. current indexes the selected figure (-1 for none), and
 * selection changes are reported through DoChange to OnChange. Temporary branch numbers are
 * negative and come from NextBranchNumber, which takes freed gaps first and then a growing
 * magnitude. RenumberTemporaryBranches rebuilds that state from the branches present.
 */
#include "document/Document.h"

#include "document/Branch.h"
#include "document/DrawingGlobals.h"
#include "document/ShapeFigures.h"
#include "document/TextFigures.h"
#include "document/WindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace arv {

// The destructor resets this pointer when it names the document being destroyed.
TGCollFigure* GDoc = nullptr;

namespace {
// Figures and the visible list grow in steps of 1024.
constexpr size_t kFigureStep = 1024;

// Widens before taking the absolute value, so INT32_MIN gives 2147483648 instead of overflowing.
int64_t Abs64(int32_t v) {
    return std::llabs(static_cast<int64_t>(v));
}

// Callers add offsets in int64 (scrolling, centre plus or minus half size); each edge is narrowed
// back through ClampI here.
TRect MakeRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    return {ClampI(l), ClampI(t), ClampI(r), ClampI(b)};
}
} // namespace

TDrawingSettings::TDrawingSettings() {
    // Fonts 0, 2 and 3 copy the size fields (10, 9 and 10 by default), while fonts 1 and 4 get
    // fixed sizes of 11 and 10.
    fonts[0].size = fontSize1;
    fonts[1].size = 11;
    fonts[2].size = fontSize3;
    fonts[3].size = fontSize4;
    fonts[4].size = 10;
}

void LabelTextOut(TCanvas& dc, const std::vector<int32_t>& colours, std::string& outText,
                  const std::vector<std::string>& texts, int32_t lastIndex) {
    dc.SetBackgroundTransparent(true);
    // Each piece follows the one before, whatever alignment the caller left.
    const uint32_t align = dc.SetTextAlign(dc.TextAlign() | kTaUpdateCp);
    // outText is rebuilt from empty, so it holds only the pieces written by this call.
    outText.clear();
    // Stops at lastIndex or at the end of texts, whichever comes first. For example, lastIndex 5
    // with 3 texts writes 3 pieces.
    for (int32_t i = 0; i <= lastIndex && i < static_cast<int32_t>(texts.size()); ++i) {
        // A piece with no colour entry is written in colour 0.
        dc.font.colour = i < static_cast<int32_t>(colours.size()) ? colours[i] : 0;
        // Every piece is placed at the pen position, and the update-position alignment moves the
        // pen past it for the next one.
        dc.TextOut(dc.PenPos().x, dc.PenPos().y, texts[i]);
        outText += texts[i];
    }
    // Puts back the alignment the canvas had on entry. The font colour stays at the last piece's
    // colour.
    dc.SetTextAlign(align);
}

// The header starts with a four-byte tag and holds the version byte at offset 4. Version reads
// offsets 4..7, which stay zero apart from that byte. The empty rect given to SetViewRect centres
// the view on the origin.
TGCollFigure::TGCollFigure() : nodes(this) {
    std::memcpy(header.data(), "G878", 4);
    header[4] = static_cast<uint8_t>(kDrawingVersion);
    visibleList.reserve(kFigureStep);
    SetViewRect({});
}

TGCollFigure::~TGCollFigure() {
    // The callbacks are cleared first, so tearing down figures and nodes cannot call back into the
    // window.
    OnChange = nullptr;
    OnDrawLabel = nullptr;
    nodes.Clear();
    for (auto& f : figures) f->Release();
    figures.clear();
    images.Clear();
    symbols.Clear();
    if (GDoc == this) GDoc = nullptr;
}

int32_t TGCollFigure::Version() const {
    int32_t v;
    // memcpy reads the int32 without needing the array to be aligned.
    std::memcpy(&v, header.data() + 4, 4);
    return v;
}

TGCustomFigure* TGCollFigure::Figure(int32_t i) const {
    // Any index out of range gives null, including current when it is -1.
    return i >= 0 && i < Count() ? figures[i].get() : nullptr;
}

TGBranch* TGCollFigure::BranchAt(int32_t i) const {
    TGCustomFigure* f = Figure(i);
    return f && f->IsBranch() ? static_cast<TGBranch*>(f) : nullptr;
}

// A code CreateFigure rejects also drops the selection. A branch takes a temporary (negative)
// number at creation. The new figure becomes current but stays out of visibleList until the list
// is rebuilt.
TGCustomFigure* TGCollFigure::AddFigure(int32_t kind) {
    std::unique_ptr<TGCustomFigure> f = CreateFigure(kind, &nodes, &layers);
    if (!f) {
        current = -1;
        return nullptr;
    }
    f->doc = this;
    if (f->IsBranch()) static_cast<TGBranch*>(f.get())->number = NextBranchNumber();
    // Capacity grows in 1024-figure steps whenever the count reaches a multiple of 1024 (0, 1024,
    // 2048, and so on). visibleList is reserved to match so that a rebuild does not reallocate.
    if (figures.size() % kFigureStep == 0) {
        figures.reserve(figures.size() + kFigureStep);
        visibleList.reserve(figures.size() + kFigureStep);
    }
    figures.push_back(std::move(f));
    current = Count() - 1;
    // The counter goes down once for each added figure of any kind and stops at INT32_MIN.
    if (tempBranchCounter > std::numeric_limits<int32_t>::min()) --tempBranchCounter;
    return figures.back().get();
}

void TGCollFigure::BuildVisibleList() {
    visibleList.clear();
    // Indices are pushed in figure order, so the drawing pass keeps drawing order.
    for (int32_t i = 0; i < Count(); ++i) {
        if (figures[i]->IsVisibleIn(viewRect)) visibleList.push_back(i);
    }
}

void TGCollFigure::DeleteCurrent() {
    if (figures.empty() || current < 0 || current >= Count()) return;
    const int32_t i = current;
    // This is the index of the last figure once one is erased. For example, deleting index 1 of 5
    // selects 3, and deleting the only figure selects -1.
    current = Count() - 2;
    // The listener is told before the figure is released, so it sees the new current while the old
    // figure still exists.
    DoChange();
    figures[i]->Release();
    figures.erase(figures.begin() + i);
    // Erasing shifts later figures down, so node indices are checked again and the visible list is
    // rebuilt.
    ResolveNodeIndices();
    BuildVisibleList();
}

void TGCollFigure::Clear() {
    const bool hadFigures = !figures.empty();
    // Every node goes (also nodes loaded without a branch), so the branches
    // have no references left to release one by one.
    nodes.Clear();
    // Figures are released from last to first.
    for (int32_t i = Count() - 1; i >= 0; --i) figures[i]->Release();
    figures.clear();
    visibleList.clear();
    tempBranchCounter = -1;
    current = -1;
    // A new drawing numbers its branches afresh: no number of the old one
    // waits for reuse.
    RenumberTemporaryBranches();
    // An already empty document clears without a change notice.
    if (hadFigures) DoChange();
    SetViewRect({});
}

// World y grows upward and screen y downward, measured from viewRect's top-left. For example, with
// left -100, top 50 and scale 2, world (0,0) maps to screen (200,100).
TPoint TGCollFigure::WorldToScreen(TPoint w) const {
    return {RoundI((static_cast<double>(w.x) - viewRect.left) * scale),
            RoundI((static_cast<double>(viewRect.top) - w.y) * scale)};
}

TRect TGCollFigure::WorldRectToScreen(const TRect& r) const {
    // Both corners are mapped separately, so a world rect with top above bottom comes back with
    // screen top smaller than bottom.
    TPoint a = WorldToScreen({r.left, r.top});
    TPoint b = WorldToScreen({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

// This is the inverse of WorldToScreen, rounded per axis. With the same view as above, screen
// (200,100) maps back to (0,0).
TPoint TGCollFigure::ScreenToWorld(TPoint s) const {
    return {ClampI(static_cast<int64_t>(RoundI(s.x / scale)) + viewRect.left),
            ClampI(static_cast<int64_t>(viewRect.top) - RoundI(s.y / scale))};
}

void TGCollFigure::SetViewRect(const TRect& r) {
    // A rect whose left and right are both 0, or whose top and bottom are both 0 (such as {}),
    // means no rect: the view is centred on the origin with half the client size on each side.
    if (Abs64(r.left) + Abs64(r.right) == 0 || Abs64(r.top) + Abs64(r.bottom) == 0) {
        // The client size is halved in integers before dividing by scale. For a client of 801x600
        // at scale 2, this gives w = 200 and h = 150, so the view is (-200,150,200,-150).
        int32_t w = RoundI((clientWidth / 2) / scale);
        int32_t h = RoundI((clientHeight / 2) / scale);
        viewRect = MakeRect(-static_cast<int64_t>(w), h, w, -static_cast<int64_t>(h));
        centre = {0, 0};
    } else {
        // Each axis stays inside the plan's limit by shifting, not cutting.
        constexpr int64_t lim = kPlanLimit;
        int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
        // Keeps the width: an edge beyond the limit moves the opposite edge by the same amount.
        // For example, left INT32_MIN with right 100 becomes left -2147483647 with right 101.
        if (rt > lim) {
            l -= rt - lim;
            rt = lim;
        }
        if (l < -lim) {
            rt += -lim - l;
            l = -lim;
        }
        if (b > lim) {
            t -= b - lim;
            b = lim;
        }
        if (t < -lim) {
            b += -lim - t;
            t = -lim;
        }
        viewRect = MakeRect(l, t, rt, b);
        centre = {ClampI((l + rt) / 2), ClampI((t + b) / 2)};
    }
    // Every path that changes the view ends here, so the visible list always matches viewRect.
    BuildVisibleList();
}

void TGCollFigure::RebuildView(bool halfClientFirst) {
    int64_t hw, hh;
    // The two rounding orders give different half sizes. For a width of 801 at scale 0.3, halving
    // first gives 400/0.3, rounded to 1333, while scaling first gives 2670, halved to 1335.
    if (halfClientFirst) {
        hw = RoundI((clientWidth / 2) / scale);
        hh = RoundI((clientHeight / 2) / scale);
    } else {
        hw = RoundI(clientWidth / scale) / 2;
        hh = RoundI(clientHeight / scale) / 2;
    }
    // The view is rebuilt around the kept centre, with top above bottom.
    SetViewRect(MakeRect(centre.x - hw, centre.y + hh, centre.x + hw, centre.y - hh));
}

void TGCollFigure::AfterZoomStep(bool halfClientFirst) {
    // The tolerance is 5 screen pixels expressed in world units, and never less than 5. Scale 0.5
    // gives 10, and scale 2 gives 5.
    hitTolerance = std::max(5, RoundI(5.0 / scale));
    RebuildView(halfClientFirst);
}

void TGCollFigure::UpdateViewSize(int32_t width, int32_t height) {
    // The bitmap is resized before the new client size is stored; the view then keeps its centre.
    WindowHost().SizeDrawingBitmap();
    clientWidth = width;
    clientHeight = height;
    RebuildView(false);
}

void TGCollFigure::ZoomToRect(const TRect& r) {
    int64_t w = std::llabs(static_cast<int64_t>(r.right) - r.left);
    int64_t h = std::llabs(static_cast<int64_t>(r.bottom) - r.top);
    // A rect with zero width or zero height leaves the view unchanged.
    if (w == 0 || h == 0) return;
    // Only rects of at least 11x11 change the scale, and only upward. For a client of 800x600 and
    // a rect of 400x100, s = min(2, 6) = 2. A smaller rect, or one needing a lower scale, only
    // recentres the view.
    if (w >= 11 && h >= 11) {
        double s =
            std::min(clientWidth / static_cast<double>(w), clientHeight / static_cast<double>(h));
        if (s > scale) scale = s;
    }
    centre = {HalfSum(r.left, r.right), HalfSum(r.top, r.bottom)};
    AfterZoomStep(false);
    WindowHost().ResetPageFormatBox();
}

namespace {
// The zoom-in step: x 1.1, or + 0.01 at small scales, while the half client
// size still spans more than 10 world units.
void ZoomInStep(double& scale, int32_t cw, int32_t ch) {
    // A client of 800x600 at scale 1 goes to 1.1, and one at scale 0.05 goes to 0.06. Zooming
    // stops once half the larger side covers 10 world units or fewer, which is at scale 40 for
    // that client.
    if ((std::max(cw, ch) / 2) / scale > 10) scale = scale > 0.1 ? scale * 1.1 : scale + 0.01;
}
} // namespace

void TGCollFigure::ZoomIn() {
    ZoomInStep(scale, clientWidth, clientHeight);
    // The centre is kept, so the view zooms about its middle.
    AfterZoomStep(true);
}

void TGCollFigure::ZoomOut() {
    // Above 0.1, each step multiplies by 0.9. Lower down it subtracts 0.02 while the scale exceeds
    // 0.02, so 0.1 goes to 0.08. At or below 0.02 the scale stays, but the view is still rebuilt.
    if (scale > 0.1) {
        scale *= 0.9;
    } else if (scale > 0.02) {
        scale -= 0.02;
    }
    AfterZoomStep(true);
    WindowHost().ResetPageFormatBox();
}

void TGCollFigure::ZoomInAt(TPoint screen) {
    // The world point under the cursor becomes the centre first, so the zoom happens about that
    // point.
    centre = ScreenToWorld(screen);
    ZoomInStep(scale, clientWidth, clientHeight);
    AfterZoomStep(false);
    WindowHost().ResetPageFormatBox();
}

void TGCollFigure::ZoomOutAt(TPoint screen) {
    centre = ScreenToWorld(screen);
    // The linear step and floor here are 0.01, finer than ZoomOut's 0.02.
    if (scale > 0.1) {
        scale *= 0.9;
    } else if (scale > 0.01) {
        scale -= 0.01;
    }
    AfterZoomStep(false);
    WindowHost().ResetPageFormatBox();
}

int32_t TGCollFigure::Scroll(int32_t kind, int32_t amount) {
    int64_t dx = 0, dy = 0;
    // Amounts are world units. Kinds 1 and 2 move the view left and right, and kinds 3 and 4 move
    // it toward larger and smaller y. Any other kind changes nothing. Every path returns -1.
    switch (kind) {
    case 1:
        dx = -static_cast<int64_t>(amount);
        break;
    case 2:
        dx = amount;
        break;
    case 3:
        dy = amount;
        break;
    case 4:
        dy = -static_cast<int64_t>(amount);
        break;
    default:
        return -1;
    }
    SetViewRect(
        MakeRect(viewRect.left + dx, viewRect.top + dy, viewRect.right + dx, viewRect.bottom + dy));
    return -1;
}

int32_t TGCollFigure::SelectAt(TPoint screen, int32_t mode) {
    const TPoint p = ScreenToWorld(screen);
    // hitTolerance is already in world units, since AfterZoomStep converts it.
    const int64_t tol = hitTolerance;
    // Distances of 1000 or more can never win. Because the comparison is strict, a tie keeps the
    // lower index.
    int32_t best = 1000;
    int32_t found = -1;
    for (int32_t i = 0; i < Count(); ++i) {
        TGCustomFigure& f = *figures[i];
        if (!f.VisibleFlag) continue;
        // A cheap reject against the box grown by the tolerance (box.top is the larger y) runs
        // before the figure's own HitTest.
        if (p.x < f.box.left - tol || p.x > f.box.right + tol || p.y < f.box.bottom - tol ||
            p.y > f.box.top + tol)
            continue;
        if (f.HitTest(p) && f.HitDistance < best) {
            best = f.HitDistance;
            found = i;
        }
    }
    // The nearest hit counts only when its distance is below the tolerance.
    const int32_t hit = best < hitTolerance ? found : -1;
    if (mode == -1) {
        current = hit;
        DoChange();
        return current;
    }
    // Any other mode only reports the hit; current stays and no change notice is sent.
    return hit;
}

void TGCollFigure::SelectNext() {
    if (figures.empty()) return;
    // From no selection, this goes to the last figure and wraps from the last to 0. No change
    // notice is sent.
    if (current == -1) {
        current = Count() - 1;
    } else if (current >= Count() - 1) {
        current = 0;
    } else {
        ++current;
    }
}

void TGCollFigure::SelectPrev() {
    if (figures.empty()) return;
    // From no selection, the first figure or an out-of-range index, this goes to the last figure.
    current = (current <= 0 || current >= Count()) ? Count() - 1 : current - 1;
}

void TGCollFigure::DoChange() {
    if (OnChange) OnChange();
}

TRect TGCollFigure::GetExtent() {
    // An empty document gives the zero rect, which SetViewRect treats as no rect.
    if (figures.empty()) return {};
    TRect r = figures[0]->box;
    for (int32_t i = 0; i < Count(); ++i) {
        TRect e = figures[i]->box;
        // A branch's box is first grown by its labels, so zooming to the extent keeps captions in
        // view.
        if (figures[i]->IsBranch()) GetLabelExtent(i, e);
        r.left = std::min(r.left, e.left);
        r.right = std::max(r.right, e.right);
        // World top is the larger y, so it takes the maximum and bottom takes the minimum.
        r.top = std::max(r.top, e.top);
        r.bottom = std::min(r.bottom, e.bottom);
    }
    return r;
}

TGCustomFigure* TGCollFigure::CurrentFigure() const {
    if (current == -1 || figures.empty()) return nullptr;
    return Figure(current);
}

int32_t TGCollFigure::CurrentKind() const {
    TGCustomFigure* f = Figure(current);
    return f ? f->kind : 0;
}

bool TGCollFigure::HasBranchNumber(int32_t n) {
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (b && b->number == n) {
            // The first branch with the number becomes current, and the change is reported.
            current = i;
            DoChange();
            return true;
        }
    }
    return false;
}

bool TGCollFigure::HasNodeNumber(int32_t n) {
    int32_t idx = nodes.IndexOfNumber(n);
    if (idx < 0) return false;
    // The node is remembered and the view centred on it. current does not change, and no change
    // notice is sent.
    foundNode = n;
    centre = nodes.Record(idx).point;
    RebuildView(true);
    return true;
}

bool TGCollFigure::SetCurrentBranchName(std::string_view text) {
    TGBranch* b = BranchAt(current);
    if (!b) return false;
    b->name = std::string(text);
    return true;
}

int32_t TGCollFigure::NextBranchNumber() {
    // Freed ranges are (high, low), with low handed out and advanced. For example, [(7,5)] yields
    // -5, -6, -7 and is then dropped, after which numbers come from nextBranchMagnitude_.
    if (!freedBranchNumbers_.empty()) {
        auto& last = freedBranchNumbers_.back();
        int64_t n = last.second++;
        if (last.second > last.first) freedBranchNumbers_.pop_back();
        return ClampI(-n);
    }
    int64_t n = nextBranchMagnitude_;
    // The magnitude stops growing at INT32_MAX, so repeated calls at the top repeat that number.
    if (nextBranchMagnitude_ < std::numeric_limits<int32_t>::max()) ++nextBranchMagnitude_;
    return ClampI(-n);
}

int64_t TGCollFigure::FreedBranchNumberCount() const {
    int64_t n = 0;
    // Each range (high, low) holds high - low + 1 numbers.
    for (const auto& r : freedBranchNumbers_) n += r.first - r.second + 1;
    return n;
}

void TGCollFigure::RenumberTemporaryBranches() {
    freedBranchNumbers_.clear();
    nextBranchMagnitude_ = 1;
    if (figures.empty()) return;
    // A temporary number no other branch shares stays with its branch, so
    // that a drawing read back holds the numbers it was saved with; its
    // magnitude is taken, as a positive number's is.
    std::map<int64_t, int> held;
    // A positive number and a negative one of the same magnitude share a count, so -3 is not kept
    // while branch 3 exists.
    for (int32_t i = 0; i < Count(); ++i)
        if (TGBranch* b = BranchAt(i)) ++held[std::abs(static_cast<int64_t>(b->number))];
    auto kept = [&held](const TGBranch& b) {
        return b.number < 0 && held[-static_cast<int64_t>(b.number)] == 1;
    };
    // Branches whose numbers are taken (positive ones and kept negatives) go in as positive
    // magnitudes. Other branches go in as their number, which is at most 0, and non-branches go in
    // as 0.
    std::vector<int64_t> numbers;
    numbers.reserve(figures.size());
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        numbers.push_back(!b ? 0 : kept(*b) ? -static_cast<int64_t>(b->number) : b->number);
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<int64_t>());
    // Gaps between neighbours in descending order become ranges. For the numbers 5, 3, -1 (the
    // only -1) and 0, the sorted list 5, 3, 1, 0 gives ranges (4,4) and (2,2), and the next
    // magnitude becomes 6.
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
        int64_t a = numbers[i], b = numbers[i + 1];
        if (a > 0 && a - b > 1) {
            int64_t hi = a - 1, lo = std::max<int64_t>(b + 1, 1);
            if (lo <= hi) freedBranchNumbers_.push_back({hi, lo});
        }
    }
    // The list is not empty here, because figures is not empty. With no branches, every entry is 0
    // and numbering starts at 1.
    nextBranchMagnitude_ = std::min<int64_t>(std::max<int64_t>(numbers[0] + 1, 1),
                                             std::numeric_limits<int32_t>::max());
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        // In the example above, the branch numbered 0 receives -2 from the last range. Duplicate
        // negatives are renumbered too, since neither of them is kept.
        if (b && b->number < 1 && !kept(*b)) b->number = NextBranchNumber();
    }
}

bool TGCollFigure::PointInRotatedRect(int32_t w, int32_t h, TPoint p, int32_t flag, TPoint corner,
                                      double angle) {
    double a = angle;
    int32_t deg = RoundI(a * 180.0 / kPi);
    // An angle rounding to 91 degrees or more turns back by 180 degrees, and one rounding to -90
    // degrees or less turns forward by 180 degrees. So 120 degrees is tested as -60 degrees.
    if (deg >= 91) {
        a -= kPi;
    } else if (deg <= -90) {
        a += kPi;
    }
    if (flag == 1) a = 0;
    auto step = [](TPoint from, double dir, int32_t len) {
        return TPoint{ClampI(static_cast<int64_t>(from.x) + RoundI(std::cos(dir) * len)),
                      ClampI(static_cast<int64_t>(from.y) - RoundI(std::sin(dir) * len))};
    };
    // y is subtracted, so the quad is built in screen orientation. At angle 0 with corner (0,0), w
    // 10 and h 5, the corners are (0,-5), (10,-5) and (10,0).
    TPoint c1 = step(corner, a + kPi / 2, h);
    TPoint c2 = step(c1, a, w);
    TPoint c3 = step(corner, a, w);
    return PointInQuad(p.x, p.y, corner, c1, c2, c3);
}

bool TGCollFigure::DeleteLayer(int32_t index) {
    // When the layer list refuses the deletion, nothing else changes.
    if (!layers.DeleteLayer(index)) return false;
    for (auto& f : figures) {
        if (f->layer == index) {
            f->layer = 0;
        } else if (f->layer > index) {
            --f->layer;
        }
    }
    // Each scheme's visibility flags shift down past the removed layer, and the freed last slot is
    // set to 1.
    for (TSchemeRecord& rec : DrawingGlobals().SchemeViewFlags) {
        if (index >= kSchemeLayerCount) continue;
        std::copy(rec.layers.begin() + index + 1, rec.layers.end(), rec.layers.begin() + index);
        rec.layers.back() = 1;
    }
    // The window's chosen layer follows the same renumbering as the figures.
    int32_t& chosen = WindowState().CurrentLayer;
    if (chosen == index) {
        chosen = 0;
    } else if (chosen > index) {
        --chosen;
    }
    return true;
}

void TGCollFigure::ApplySchemeRecord(int32_t kind) {
    if (kind < 0 || kind >= kSchemeCount) return;
    TDrawingGlobals& g = DrawingGlobals();
    TSchemeRecord& rec = g.SchemeViewFlags[kind];
    // A record with no style gets style 1, which is written back into the record itself.
    if (rec.style == 0) rec.style = 1;
    g.DefaultBranchStyle = rec.style;
    g.DefLineColor = rec.lineColor;
    g.WidthDefault = rec.width;
    g.BranchPenWidth = rec.penWidth;
    display.branchNumbers = rec.show[kShowBranchNumbers];
    display.nodeNumbers = rec.show[kShowNodeNumbers];
    display.branchNames = rec.show[kShowBranchNames];
    // The caption index mapping follows TDisplaySwitches: 1 air flows, 5 arrows, 4 pressures, 6
    // calculation data and 3 PLA positions.
    display.caption[1] = rec.show[kShowAirFlows];
    display.caption[5] = rec.show[kShowFlowArrows];
    display.caption[4] = rec.show[kShowNodePressures];
    display.caption[6] = rec.show[kShowCalcData];
    display.caption[3] = rec.show[kShowPlaPositions];
    LoadFigureAttrs(kind);
}

void TGCollFigure::LoadFigureAttrs(int32_t kind) {
    // Drawings before version 22 keep one attribute set for every scheme, so there is nothing to
    // load.
    if (Version() < 22) return;
    for (auto& f : figures) f->LoadViewAttrs(kind);
}

void TGCollFigure::ApplyLayerStyles() {
    for (auto& f : figures) FollowLayer(*f);
}

void TGCollFigure::FollowLayer(TGCustomFigure& f) const {
    const TDrawingGlobals& g = DrawingGlobals();
    // A layer the list no longer has is drawn as layer 0.
    const TLayerRecord* l =
        f.layer != 0 && layers.Exists(f.layer) ? &layers.Layer(f.layer) : nullptr;
    if (f.flagA) f.SetWidth(l ? l->width : g.WidthDefault);
    // own holds the style from before ApplyLineStyle, for the restore at the end.
    const int32_t own = f.style;
    int32_t s = own;
    if (s == 0) s = l ? l->style : g.DefaultBranchStyle;
    const bool line = f.kind == kKindLine || f.kind == kKindPolyLine || f.kind == kKindALine;
    // Only line kinds that follow their layer get their pen width and colour from the layer or the
    // globals.
    if (f.flagB == 1 && line) {
        f.pen.width = l ? l->penWidth : g.BranchPenWidth;
        ApplyLineStyle(f, s, l ? l->colour : g.DefLineColor);
    } else if (f.flagB != 1 && Version() < 21) {
        f.pen.width = 1;
        ApplyLineStyle(f, s, f.brush.colour);
    }
    // "По умолчанию" stays so: the figure follows the next scheme's style too.
    if (own == 0) f.style = 0;
}

void TGCollFigure::StoreShownAttrs(TGCustomFigure& f) const {
    if (Version() < 22) {
        // An older drawing writes all scheme records, since its schemes share one set.
        for (int i = 0; i < kSchemeCount; ++i) f.StoreViewAttrs(i);
        return;
    }
    const int32_t k = DrawingGlobals().SchemeKind;
    // An out-of-range scheme kind stores into record 0.
    f.StoreViewAttrs(k >= 0 && k < kSchemeCount ? k : 0);
}

void TGCollFigure::NodeRecordRemoved(int32_t index) {
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b) continue;
        for (int32_t* idx : {&b->beginIndex, &b->endIndex}) {
            // This matches the erase of one record. For example, removing 3 turns an end at 3 into
            // kNoNode and an end at 5 into 4, while an end at 2 stays. kNoNode itself is never
            // decremented.
            if (*idx == index) {
                *idx = kNoNode;
            } else if (*idx > index && *idx != kNoNode) {
                --*idx;
            }
        }
    }
}

void TGCollFigure::NodeEndsMoved(int32_t index, TPoint p) {
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b) continue;
        // A branch with both ends on the node moves both.
        if (b->beginIndex == index) b->EndMoved(true, p);
        if (b->endIndex == index) b->EndMoved(false, p);
    }
}

void TGCollFigure::NodeMerged(int32_t from, int32_t to) {
    // Each end that was on from takes to's index, number and point.
    const TNodeRecord& target = nodes.Record(to);
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b) continue;
        if (b->beginIndex == from) {
            b->beginIndex = to;
            b->beginNode = target.number;
            b->EndMoved(true, target.point);
        }
        if (b->endIndex == from) {
            b->endIndex = to;
            b->endNode = target.number;
            b->EndMoved(false, target.point);
        }
    }
}

void TGCollFigure::ResolveNodeIndices() {
    auto resolve = [this](int32_t number, int32_t stored) {
        // The stored index is kept when it still names the number. Otherwise the search goes
        // downward from it (clamped to the last record), then by number across the collection, and
        // ends at kNoNode.
        if (nodes.Valid(stored) && nodes.Record(stored).number == number) return stored;
        for (int32_t i = std::min(stored, nodes.Count() - 1); i >= 0; --i) {
            if (nodes.Record(i).number == number) return i;
        }
        int32_t i = nodes.IndexOfNumber(number);
        return i >= 0 ? i : kNoNode;
    };
    for (int32_t i = 0; i < Count(); ++i) {
        TGBranch* b = BranchAt(i);
        if (!b) continue;
        // Ends already at kNoNode stay detached.
        if (b->beginIndex != kNoNode) b->beginIndex = resolve(b->beginNode, b->beginIndex);
        if (b->endIndex != kNoNode) b->endIndex = resolve(b->endNode, b->endIndex);
    }
}

bool TGCollFigure::ResolveSymbol(TGUO& u) {
    // The symbol's own size, when its flag is set, overrides the document's symbol size.
    const int32_t size = u.ownSizeFlag ? u.ownSize : settings.symbolSize;
    TSymbolRecord rec;
    const int32_t index = FindSymbolIndex(symbols, size, rec, u.angleDegrees, u.placed.name);
    if (index >= 0) {
        u.SetSymbol(rec, index, 0, u.angleDegrees, size, u.anchor);
        return true;
    }
    // Nothing of the shape it had (or of the entry its old index now names)
    // stays with it.
    u.symbolIndex = -1;
    std::string name = std::move(u.placed.name);
    u.placed = TSymbolRecord{};
    u.placed.name = std::move(name);
    return false;
}

int32_t TGCollFigure::ResolveSymbols() {
    int32_t missing = 0;
    for (auto& f : figures)
        if (f && f->kind == kKindSymbol && !ResolveSymbol(static_cast<TGUO&>(*f))) ++missing;
    return missing;
}

// Caption record 3 holds the PLA position in field a. The first other branch with the same
// position gives up its flag, marks and colour, and the branch's selection is reset. Position 0
// matches other branches at 0 as well.
int32_t TGCollFigure::CopyPlaPosition(int32_t index) {
    TGBranch* b = BranchAt(index);
    if (b) {
        const int32_t position = b->Caption(3).a;
        for (int32_t i = 0; i < Count(); ++i) {
            TGBranch* other = BranchAt(i);
            if (!other || i == index || other->Caption(3).a != position) continue;
            b->Caption(3).flag = other->Caption(3).flag;
            b->plaSelection = 0;
            b->marks = other->marks;
            return other->Caption(3).colour;
        }
    }
    // When the index is not a branch, or no other branch shares the position, the window's
    // background colour is returned.
    return WindowState().BackColor;
}

void TGCollFigure::SetPlaPosition(int32_t index, int32_t number) {
    TGBranch* b = BranchAt(index);
    if (!b) return;
    // Fields a and b both take the number before the position's attributes are copied.
    b->Caption(3).a = number;
    b->Caption(3).b = number;
    b->Caption(3).colour = CopyPlaPosition(index);
}

std::unique_ptr<TGCustomFigure> CreateFigure(int32_t kind, TGCollNode* nodes,
                                             const TGLajer* layers) {
    std::unique_ptr<TGCustomFigure> f;
    // Lines and polylines get the node collection, arcs, ellipses, polygons and ALines get the
    // layer list, and the other kinds get neither.
    switch (kind) {
    case kKindLine:
        f = std::make_unique<TGLine>(nodes);
        break;
    case kKindPolyLine:
        f = std::make_unique<TGPolyLine>(nodes);
        break;
    case kKindArc:
        f = std::make_unique<TGArc>(layers);
        break;
    case kKindText:
        f = std::make_unique<TGText>();
        break;
    case kKindPicture:
        f = std::make_unique<TGPicture>();
        break;
    case kKindSymbol:
        f = std::make_unique<TGUO>();
        break;
    case kKindRectangle:
        f = std::make_unique<TGRectangle>();
        break;
    case kKindEllipse:
        f = std::make_unique<TGElipse>(layers);
        break;
    case kKindPolygon:
        f = std::make_unique<TGPolygon>(layers);
        break;
    case kKindALine:
        f = std::make_unique<TGALine>(layers);
        break;
    default:
        // An unknown code returns before any scheme record is stored.
        return nullptr;
    }
    // The scheme records start as copies of the attributes the figure got.
    for (int i = 0; i < kSchemeCount; ++i) f->StoreViewAttrs(i);
    return f;
}

} // namespace arv
