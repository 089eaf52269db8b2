// Makes the drawing of the bundled sample mine from its data file: the nodes
// are placed by an oblique projection of their plan and height coordinates,
// so that shafts and levels stand apart, and the drawing carries the network
// data of the data file. Usage: make_sample_drawing <data.dan> <drawing.grh>
#include "app/DrawWin.h"
#include "calc/files/DataFiles.h"
#include "calc/files/NetworkDataText.h"
#include "calc/files/SchemeImport.h"
#include "document/Branch.h"
#include "document/DrawingFile.h"
#include "document/DrawingGlobals.h"
#include "document/Geometry.h"
#include "document/Labels.h"
#include "document/TextFigures.h"
#include "platform/Cp1251.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace arv;

namespace {

// A label's box in world units: its foot's start, its direction (radians),
// its width along it and its height across it.
struct TLabelBox {
    double x, y, angle, width, height;
};

// The corners of the box and whether two boxes cover each other (no axis
// of either box separates them).
std::array<std::pair<double, double>, 4> Corners(const TLabelBox& b) {
    const double c = std::cos(b.angle), s = std::sin(b.angle);
    return {{{b.x, b.y},
             {b.x + b.width * c, b.y + b.width * s},
             {b.x + b.width * c - b.height * s, b.y + b.width * s + b.height * c},
             {b.x - b.height * s, b.y + b.height * c}}};
}

bool Overlap(const TLabelBox& p, const TLabelBox& q) {
    const auto pc = Corners(p), qc = Corners(q);
    for (double angle : {p.angle, p.angle + kPi / 2, q.angle, q.angle + kPi / 2}) {
        const double ax = std::cos(angle), ay = std::sin(angle);
        auto range = [&](const std::array<std::pair<double, double>, 4>& corners) {
            double lo = 1e300, hi = -1e300;
            for (const auto& [x, y] : corners) {
                lo = std::min(lo, x * ax + y * ay);
                hi = std::max(hi, x * ax + y * ay);
            }
            return std::pair{lo, hi};
        };
        const auto [plo, phi] = range(pc);
        const auto [qlo, qhi] = range(qc);
        if (phi < qlo || qhi < plo) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_sample_drawing <data.dan> <drawing.grh>\n");
        return 2;
    }
    TCalcContext c;
    TNetworkTables t{c};
    t.InitTables();
    if (!LoadNetworkData(argv[1], t, c)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // Node table: 0 number, 4 height, 5 x, 6 y (metres).
    TBaseData& base = BaseData();
    base.Clear();
    base.BaseTurns.resize(10);
    for (int r = 2; r < t.TablDavl.RowCount(); ++r) {
        int number = StrToIntDef(Trim(t.TablDavl.Cells(0, r)), 0);
        if (number == 0) continue;
        double z = StrToIntDef(Trim(t.TablDavl.Cells(4, r)), 0);
        double x = StrToIntDef(Trim(t.TablDavl.Cells(5, r)), 0);
        double y = StrToIntDef(Trim(t.TablDavl.Cells(6, r)), 0);
        int surface = t.UzPov.find(";" + std::to_string(number) + ";") != std::string::npos ||
                      t.UzPov.rfind(std::to_string(number) + ";", 0) == 0;
        base.BaseNodes.push_back(
            {number, RoundI(2 * (x + 0.5 * y)), RoundI(2 * (z + 0.3 * y)), surface});
    }
    for (int r = 2; r < t.TablDan.RowCount(); ++r) {
        int number = StrToIntDef(Trim(t.TablDan.Cells(0, r)), 0);
        if (number == 0) continue;
        TBaseBranch b{};
        b[kBaseNumber] = number;
        b[kBaseBeginNode] = StrToIntDef(Trim(t.TablDan.Cells(1, r)), 0);
        b[kBaseEndNode] = StrToIntDef(Trim(t.TablDan.Cells(2, r)), 0);
        b[kBaseTurnIndex] = -1;
        base.BaseBranches.push_back(b);
        base.BaseBranchNames.push_back(t.TablDan.Cells(15, r));
    }
    TIDrawWin win;
    win.PaintWidth = 1200;
    win.PaintHeight = 800;
    win.BuildSchemeFromBase();
    TGCollFigure& doc = win.Doc();

    // A title and a layer of annotation.
    doc.layers.AddLayer();
    TFontRecord font;
    font.size = 14;
    font.style = 1;
    auto* title = static_cast<TGText*>(doc.AddFigure(kKindText));
    TRect e = doc.GetExtent();
    title->SetTextAndFont(t.NameSh + " - " + t.NameVar, font, {e.left, e.top + 160});
    title->layer = 1;
    // Its frame as the first drawing will measure it (bold letters about
    // two thirds of their height wide), so that the first view, fitted
    // before anything is drawn, holds the title too.
    title->box = {title->anchor.x, title->anchor.y,
                  title->anchor.x + RoundI(0.66 * title->fontHeight * title->content.size()),
                  title->anchor.y - title->fontHeight};
    doc.current = -1;

    // Every scheme shows branch and node numbers; the calculation scheme also
    // names the workings and shows the air flows once they are computed.
    for (int k = 0; k < kSchemeCount; ++k) {
        TSchemeRecord& r = DrawingGlobals().SchemeViewFlags[k];
        r.show[kShowBranchNumbers] = r.show[kShowNodeNumbers] = 1;
    }
    TSchemeRecord& calc = DrawingGlobals().SchemeViewFlags[0];
    calc.show[kShowBranchNames] = calc.show[kShowAirFlows] = calc.show[kShowFlowArrows] = 1;
    DrawingGlobals().SchemeViewFlags[1].lineColor = 0xFF0000;
    DrawingGlobals().SchemeViewFlags[1].show[kShowFlowArrows] = 1;
    // Labels apart: each name stands over its working, clear of the
    // air-direction arrow in the middle (a run's flow goes under the
    // working), its number after the name's end; where that would cover a
    // label placed before, the pair moves along the working. Letters of the
    // plan's fonts are about six tenths of their height wide.
    const double above = 1.6 * DrawingGlobals().DataOffset;
    std::vector<TLabelBox> placed;
    for (int32_t i = 0; i < doc.Count(); ++i) {
        TGBranch* b = doc.BranchAt(i);
        if (!b) continue;
        TPoint from, to;
        ReferenceSegment(*b, from, to);
        const double a = ReadingAngle(DirectionAngle(from, to));
        const double nameWidth = 0.6 * doc.settings.fontSize1Scaled * b->name.size();
        const double numberHeight = doc.settings.fontSize3Scaled;
        const double numberWidth = 0.6 * numberHeight * (std::to_string(b->number).size() + 2);
        const double gap = 0.5 * numberHeight;
        TLabelBox name, number;
        // Over the working first; under it where nothing over it is clear.
        const std::pair<double, double> places[] = {{0.5, 1},  {0.35, 1}, {0.65, 1},  {0.2, 1},
                                                    {0.8, 1},  {0.5, -1}, {0.35, -1}, {0.65, -1},
                                                    {0.2, -1}, {0.8, -1}, {0.5, 1}};
        for (const auto& [at, side] : places) {
            const double across = side > 0 ? above : -above - doc.settings.fontSize1Scaled;
            const double x = from.x + at * (to.x - from.x) - across * std::sin(a);
            const double y = from.y + at * (to.y - from.y) + across * std::cos(a);
            name = {x - nameWidth / 2 * std::cos(a), y - nameWidth / 2 * std::sin(a), a, nameWidth,
                    static_cast<double>(doc.settings.fontSize1Scaled)};
            const double along = b->name.empty() ? 0 : nameWidth / 2 + gap;
            number = {x + along * std::cos(a), y + along * std::sin(a), a, numberWidth,
                      numberHeight};
            bool clear = true;
            for (const TLabelBox& p : placed)
                clear = clear && (b->name.empty() || !Overlap(p, name)) && !Overlap(p, number);
            if (clear) break;
        }
        if (!b->name.empty()) {
            b->pointA = {RoundI(name.x), RoundI(name.y)};
            b->hasPointA = 1;
            placed.push_back(name);
        }
        b->pointB = {RoundI(number.x), RoundI(number.y)};
        b->hasPointB = 1;
        placed.push_back(number);
    }

    // The import leaves the PLA scheme chosen; the sample opens on the first.
    DrawingGlobals().SchemeKind = 0;
    doc.ApplySchemeRecord(0);

    std::string error;
    if (!WriteDrawingFile(doc, argv[2], BuildNetworkDataText(t, c), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    return 0;
}
