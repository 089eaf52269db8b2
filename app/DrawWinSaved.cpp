// What Save would write, next to what was last read or written: the
// drawing file with its data text, the initial-data and reverse-mode files.
// Every way out of the drawing asks whenever the two differ, whatever
// command made the difference and whether it marked anything.
#include "app/DrawWin.h"

#include "calc/files/NetworkDataText.h"
#include "calc/model/NetworkTables.h"
#include "calc/window/DataWindowController.h"
#include "calc/window/LibraryWindows.h"
#include "document/Branch.h"
#include "document/DrawingFile.h"
#include "platform/BinaryIo.h"
#include "platform/Files.h"
#include "routes/RouteWindows.h"

#include <utility>
#include <vector>

namespace arv {

std::string TIDrawWin::DrawingSaveBytes() {
    TDrawingGlobals& g = DrawingGlobals();
    std::string text;
    if (dataWindow_) text = BuildNetworkDataText(dataWindow_->Tables(), dataWindow_->CalcContext());
    // The view is the user's way of looking, not a change of the drawing;
    // nor is a symbol text taken from the editor before a save takes it.
    // The line style and width a scheme lends go with it: the shown one's
    // own (as "Настройка" sets them) while it is the scheme last saved.
    TPlanView view = savedView_;
    if (g.SchemeKind == view.kind)
        view.branchStyle = g.DefaultBranchStyle, view.widthDefault = g.WidthDefault;
    const TPlanView shown = view.Put();
    const std::string symbols = g.SymbolLibraryText;
    // Nor may the writing leave its marks on the drawing shown.
    const TDrawingSettings settings = doc_->settings;
    std::vector<TGCustomFigure*> level;
    for (int32_t i = 0; i < doc_->Count(); ++i)
        if (TGCustomFigure* f = doc_->Figure(i); f && f->IsBranch() && f->angle == 0)
            level.push_back(f);
    TBinaryWriter w;
    doc_->SaveToStream(w, text);
    doc_->settings = settings;
    for (TGCustomFigure* f : level) f->angle = 0;
    shown.Put();
    g.SymbolLibraryText = symbols;
    return w.Data();
}

std::string TIDrawWin::ComparedDrawingImage() {
    // Where the plan put a label the user did not place follows the scale
    // and the text last drawn (a zoom or a calculation moves it), and the
    // labels' links to the table rows are made anew from the tables: none
    // of it is a change of the drawing.
    std::vector<std::pair<TBranchCaption*, TBranchCaption>> kept;
    // A text's box is its extent as last drawn, at that scale.
    std::vector<std::pair<TGCustomFigure*, TRect>> boxes;
    for (int32_t i = 0; i < doc_->Count(); ++i) {
        TGCustomFigure* f = doc_->Figure(i);
        if (f && f->kind == kKindText) {
            boxes.emplace_back(f, f->box);
            f->box = {};
        }
        TGBranch* b = doc_->BranchAt(i);
        if (!b) continue;
        for (int k = 1; k <= kCaptionSlots; ++k) {
            TBranchCaption& c = b->Caption(k);
            kept.emplace_back(&c, c);
            if (k == 1 || k == 5) c.b = -1;
            if (k == 3) c.b = c.a;
            if (c.flag2) continue;
            c.anchor = {};
            c.angle = 0;
        }
    }
    std::string image = DrawingSaveBytes();
    for (auto& [c, was] : kept) *c = was;
    for (auto& [f, box] : boxes) f->box = box;
    return image;
}

bool TIDrawWin::DrawingEmpty() const {
    return doc_->Count() == 0 &&
           (!dataWindow_ || TableNetworkLinks(dataWindow_->Tables().TablDan).empty());
}

bool TIDrawWin::DrawingDiffersFromFile() {
    // A drawing without figures or branches holds nothing of the user's to
    // lose, whatever settings its data text would carry.
    if (!dataWindow_ || DrawingEmpty()) return false;
    const TDataSet& set = dataWindow_->DataSet();
    if (!set.DrawingNoted()) return DrawingModified || TablesModified();
    // An import's drawing lies in no file yet: its mark tells.
    if (!set.DrawingFileHoldsDrawing() && DrawingModified) return true;
    // A consumer edit not yet taken into the branch table goes with the next
    // save.
    return dataWindow_->Tables().TablPotr.Modified || set.DrawingDiffers(ComparedDrawingImage());
}

bool TIDrawWin::SaveWouldChangeFiles() {
    return DrawingDiffersFromFile() || (dataWindow_ && dataWindow_->DataSet().SideFilesDiffer());
}

TIDrawWin::TPlanView TIDrawWin::TPlanView::Shown() {
    const TDrawingGlobals& g = DrawingGlobals();
    return {g.SchemeKind, g.SchemeViewFlags, g.DefaultBranchStyle, g.WidthDefault};
}

TIDrawWin::TPlanView TIDrawWin::TPlanView::Put() const {
    const TPlanView was = Shown();
    TDrawingGlobals& g = DrawingGlobals();
    g.SchemeKind = kind;
    g.SchemeViewFlags = records;
    g.DefaultBranchStyle = branchStyle;
    g.WidthDefault = widthDefault;
    return was;
}

void TIDrawWin::NoteSavedState() {
    savedView_ = TPlanView::Shown();
    if (dataWindow_) dataWindow_->DataSet().NoteFilesHold(ComparedDrawingImage());
}

std::string TIDrawWin::UnsavedWork() {
    std::string work = ComparedDrawingImage();
    if (dataWindow_) work += dataWindow_->DataSet().IdImage() + dataWindow_->DataSet().RevImage();
    work += ReportEditorHost().SaveBytes();
    // The libraries are the program's, asked about at its end as well.
    work += LibrariesState();
    routes::TRouteWindows* r = routes::RouteWindows();
    const bool routes = r && r->Form() && r->Form()->Modified;
    work += {DrawingModified, TablesModified(), routes};
    return work;
}

void TIDrawWin::DrawingSavedAs(const std::string& fileName) {
    NameDrawing(fileName, true);
    DrawingModified = false;
    ShowCaption();
}

} // namespace arv
