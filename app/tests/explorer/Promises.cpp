// The program's promises, each checked after every step over the program's
// own state, its writer's output and the files of its folders.
#include "app/tests/explorer/Explorer.h"

#include "document/Branch.h"
#include "platform/Cp1251.h"
#include "platform/NumberParse.h"

#include <set>
#include <sstream>

namespace arv::explore {
using test::TShownMessage;
namespace {

using TCheck = std::optional<TFailure>;

TCheck Broken(const char* promise, const std::string& detail) {
    return TFailure{promise, detail};
}

bool Has(const std::string& text, const char* utf8) {
    return text.find(Ru(utf8)) != std::string::npos;
}

// The messages of this step.
std::vector<TShownMessage> StepMessages(TSession& s) {
    const auto& shown = s.messages.Shown();
    return {shown.begin() + static_cast<long>(s.shownBefore), shown.end()};
}

// A file's bytes in a snapshot; nothing where it is missing.
std::optional<std::string> Bytes(const TSnapshot& shot, const std::string& path) {
    auto f = shot.files.find(path);
    return f == shot.files.end() ? std::nullopt : std::optional(f->second);
}

// A question whether to save what would otherwise be lost.
bool AskedToSave(TSession& s) {
    for (const TShownMessage& m : StepMessages(s))
        if (m.buttons != TMsgButtons::Ok && Has(m.text, "Сохран")) return true;
    return false;
}

// a. Leaving what Save would write asks when it differs from what was last
// read or written, and only then.
TCheck NothingLost(TSession& s, const TSnapshot& after) {
    static const std::set<std::string> leaving = {"New",        "Open",       "OpenBookmark",
                                                  "ImportMine", "SessionEnd", "TrovelImport"};
    std::string unsaved;
    // The consumer edits not yet written back go with the drawing's save.
    const std::string drawing = s.before.image + s.before.consumers;
    for (const auto& [part, now] :
         {std::pair<std::string, const std::string&>("drawing", drawing),
          {"side", s.before.side},
          {"report", s.before.report}})
        if (now != s.baseline[part]) unsaved += " " + part;
    TCheck broken;
    // Answered "Да" or "Нет" at the question to save, the command went on.
    bool answered = false;
    for (const std::string& a : s.agreed)
        answered |= (a.rfind("Yes ", 0) == 0 || a.rfind("No ", 0) == 0) && Has(a, "Сохран");
    const bool left = leaving.count(s.command->name) &&
                      (std::string(s.command->name) == "SessionEnd" || answered ||
                       after.drawingName != s.before.drawingName || after.image != s.before.image);
    if (leaving.count(s.command->name)) {
        const bool asked = AskedToSave(s);
        if (!unsaved.empty() && !asked && left)
            broken = Broken("a", "left with unsaved" + unsaved + " and nothing asked");
        // The modified marks may still ask beside the comparison; a question
        // with neither is one about nothing.
        if (unsaved.empty() && !s.before.marked && asked)
            broken = Broken("a", "asked to save with nothing unsaved");
    }
    // What was read or written since is the new reference.
    auto touched = [&](const std::vector<std::string>& names) {
        for (const std::string& n : names)
            if (Bytes(s.before, n) != Bytes(after, n)) return true;
        return false;
    };
    const std::string stem = ChangeFileExt(after.drawingName, "");
    const std::string stemBefore = ChangeFileExt(s.before.drawingName, "");
    // A drawing named in a dialog is read or written, even under the same name.
    // So is the drawing another command left for (a new one: nothing).
    const bool another = after.drawingName != s.before.drawingName ||
                         std::count(s.named.begin(), s.named.end(), after.drawingName) ||
                         (left && std::string(s.command->name) != "SessionEnd");
    // A run that saves first goes on after the file holds the data: the
    // file holds what was written, not what the step left.
    if (another || touched({after.drawingName})) {
        auto w = s.written.find(after.drawingName);
        s.baseline["drawing"] = w != s.written.end() ? w->second : after.image + after.consumers;
    }
    if (another || touched({stem + ".id", stem + ".rev", stemBefore + ".id", stemBefore + ".rev"}))
        s.baseline["side"] = after.side;
    if (after.reportName != s.before.reportName || touched({after.reportName}))
        s.baseline["report"] = after.report;
    return broken;
}

// b. Every file written, created, replaced or removed was named in a
// dialog, agreed to in a question, or is the drawing's own (or its side
// files') where a save was asked for.
TCheck NoFileUnasked(TSession& s, const TSnapshot& after) {
    // Commands that save the data set as they are built to (the optimal and
    // ideal runs, the gas spread time and the reverse-mode runs save first).
    // The data window's file menu, the libraries' and the symbol editor's
    // Save.
    static const std::set<std::string> saving = {
        "Save",       "SaveReopen",     "Optimal",     "Ideal",          "GasTime",
        "ReportMenu", "ReverseNatural", "ReverseFire", "ReverseGasTime", "DataFileMenu",
        "Library",    "SymbolEditor"};
    bool saves = saving.count(s.command->name) > 0;
    for (const std::string& a : s.agreed) saves |= a.rfind("Yes ", 0) == 0 && Has(a, "Сохран");
    s.known.insert(s.named.begin(), s.named.end());
    std::set<std::string> paths;
    const TSnapshot& before = s.before;
    for (const TSnapshot* shot : {&before, &after})
        for (const auto& [path, bytes] : shot->files)
            if (Bytes(s.before, path) != Bytes(after, path)) paths.insert(path);
    for (const std::string& path : paths) {
        const std::filesystem::path f(path);
        // The program's own files in its folder: its settings and the work
        // listings of its calculations, which no user names.
        static const std::set<std::string> own = {"rvust.txt",    "rvustsxp.txt", "rvustsxvu.txt",
                                                  "rvetjaga.txt", "temp.bat",     "tresktxt.tresk"};
        if (f.parent_path() == s.folder.dir &&
            (f.extension() == ".ini" || own.count(f.filename().string())))
            continue;
        // An export makes a new document of its own to open.
        if (f.parent_path() == s.folder.dir / "Export" && !s.before.files.count(path) &&
            (std::string_view(s.command->name).starts_with("Word") ||
             std::string_view(s.command->name).starts_with("Excel")))
            continue;
        bool allowed = std::count(s.named.begin(), s.named.end(), path) > 0;
        for (const std::string& a : s.agreed)
            allowed |= (a.rfind("Yes ", 0) == 0 || a.rfind("Ok ", 0) == 0) &&
                       a.find(path) != std::string::npos;
        // A save's files under a name the user gave a drawing or its data:
        // the drawing's own and its side files, and the report that follows
        // the drawing's name.
        static const std::set<std::string> ofSet = {"", ".grh", ".dan", ".id", ".rev"};
        for (const std::string& given : s.known)
            allowed |= saves && ofSet.count(LowerCase(ExtractFileExt(given))) &&
                       ChangeFileExt(path, "") == ChangeFileExt(given, "");
        // The fan and device libraries are the program's own files, saved
        // under their one name, also by the fan library's import, which
        // saves what it read.
        allowed |= (saves || std::string_view(s.command->name) == "HiddenImport") &&
                   f.parent_path() == s.folder.dir && f.extension() == ".bib";
        for (const std::string& report : {s.before.reportName, after.reportName})
            allowed |= saves && path == report && s.known.count(report);
        if (allowed) s.known.insert(path);
        if (!allowed)
            return Broken("b", s.Relative(path) +
                                   (after.files.count(path) ? " written" : " removed") +
                                   " unnamed and unasked");
    }
    return std::nullopt;
}

// c. A unit switch there and back changes no table text; the same data run
// in either unit give the same flows to the bit.
TCheck FlowsKept(TSession& s, const TSnapshot& after) {
    TCheck broken;
    if (!s.runFlows[0].empty() && !s.runFlows[1].empty()) {
        for (size_t i = 0; i < s.runFlows[0].size() && !broken; ++i)
            if (s.runFlows[0][i] != s.runFlows[1][i]) {
                std::ostringstream d;
                d.precision(17);
                d << "branch slot " << i << " flows " << s.runFlows[0][i] << " and "
                  << s.runFlows[1][i] << " in the two units";
                broken = Broken("c", d.str());
            }
        s.runFlows[0].clear(), s.runFlows[1].clear();
    }
    // The texts last shown in each unit, kept while only switches and views
    // run (a view that changes a text is promise f's).
    const int u = after.unit == 60;
    if (s.command->kind == TKind::Data) s.flowsAtUnit[0].reset(), s.flowsAtUnit[1].reset();
    if (s.command->kind == TKind::Unit && !broken && s.flowsAtUnit[u] &&
        *s.flowsAtUnit[u] != after.tables)
        broken = Broken("c", "a table text changed by unit switches there and back" +
                                 Difference(*s.flowsAtUnit[u], after.tables));
    s.flowsAtUnit[u] = after.tables;
    return broken;
}

// d. The plan's network is the tables': the same ends for every branch
// number in both.
TCheck SameNetwork(TSession& s) {
    std::map<int32_t, std::pair<int32_t, int32_t>> plan, tables;
    TGCollFigure& doc = s.W().Doc();
    for (int32_t i = 0; i < doc.Count(); ++i)
        if (TGBranch* b = doc.BranchAt(i)) plan[b->number] = {b->beginNode, b->endNode};
    const TModGrid& dan = s.Tables().TablDan;
    for (int r = FirstDataRow, n, b, e; r < dan.RowCount(); ++r)
        if (TryStrToInt(Trim(dan.Cells(0, r)), n) && TryStrToInt(Trim(dan.Cells(1, r)), b) &&
            TryStrToInt(Trim(dan.Cells(2, r)), e))
            tables[n] = {b, e};
    // An end the plan leaves unnumbered (after "Сбросить номера узлов") says
    // nothing against the tables.
    for (const auto& [n, ends] : plan)
        if (tables.count(n) && ends.first > 0 && ends.second > 0 && tables[n] != ends)
            return Broken("d", "branch " + std::to_string(n) + " is " + std::to_string(ends.first) +
                                   "-" + std::to_string(ends.second) + " on the plan, " +
                                   std::to_string(tables[n].first) + "-" +
                                   std::to_string(tables[n].second) + " in the tables");
    return std::nullopt;
}

// e. The panel, the route mode, the route tools, the marks and the scheme
// ticks show one task: the one whose results the calculation holds.
TCheck OneTask(TSession& s) {
    TIDrawWin& w = s.W();
    const TShownTask& task = w.Task();
    const int mode = task.Mode();
    const bool fire = mode == 3;
    const TCalcContext& c = DataWindowController().CalcContext();
    // The task says it holds its results: the last run must be of its kind.
    const char kind = c.CalcOptions[2];
    if ((mode == 3 && kind != 'P') || (mode == 2 && kind != 'U'))
        return Broken("e", "route mode " + std::to_string(mode) + " after a run of kind " +
                               std::string(1, kind));
    const std::string panel = w.PanelText();
    if (Has(panel, "Пожар в ветви") != fire)
        return Broken("e", "panel \"" + Cp1251ToUtf8(panel) + "\" in route mode " +
                               std::to_string(mode));
    if (fire && !Has(panel, ("Пожар в ветви " + std::to_string(task.Branch)).c_str()))
        return Broken("e", "panel \"" + Cp1251ToUtf8(panel) + "\" for the fire in " +
                               std::to_string(task.Branch));
    for (const char* tool : {"ToolCreate", "ToolEdit", "ToolSave"})
        if (s.Action(tool)->isEnabled() && !fire)
            return Broken("e", std::string(tool) + " enabled without a fire's results");
    auto marked = [](const std::vector<int32_t>& marks) {
        return std::any_of(marks.begin(), marks.end(), [](int32_t m) { return m != 0; });
    };
    // Smoke marks come of a fire, reversals of a fire or a device failure.
    if (WindowState().FireVetvi && marked(c.SmokedBranchMark) && !fire)
        return Broken("e", "smoke marks shown without a fire's results");
    if (WindowState().OpVetvi && marked(c.ReversedBranchMark) && mode == 0)
        return Broken("e", "reversal marks shown in route mode 0 after a run of kind " +
                               std::string(1, kind));
    std::string ticked;
    for (const char* scheme : {"MsxRasch", "MsxVent", "MsxPLA", "MsxPPog", "MsxN4"})
        if (s.Action(scheme)->isChecked())
            ticked += (ticked.empty() ? "" : " and ") + std::string(scheme);
    if (ticked.find(" and ") != std::string::npos) return Broken("e", ticked + " ticked");
    return std::nullopt;
}

// f. Page visits, views and zoom change no data.
TCheck ViewsChangeNoData(TSession& s, const TSnapshot& after) {
    if (s.command->kind != TKind::View) return std::nullopt;
    if (s.before.tables != after.tables)
        return Broken("f", "a table text changed" + Difference(s.before.tables, after.tables));
    if (s.before.image != after.image)
        return Broken("f",
                      "what Save writes changed" + ByteDifference(s.before.image, after.image));
    return std::nullopt;
}

// g. Save then Open gives back what was saved.
TCheck ReopenedAsSaved(TSession& s, const TSnapshot& after) {
    if (s.reopenedFrom.empty()) return std::nullopt;
    const std::string saved = std::exchange(s.reopenedFrom, {});
    if (saved != after.image)
        return Broken("g", "the drawing opened again is not the one saved" +
                               ByteDifference(saved, after.image));
    return std::nullopt;
}

// h. No step runs over 10 s; no internal error shows.
TCheck NoInternalError(TSession& s) {
    if (s.seconds > 10) return Broken("h", "the step took " + std::to_string(s.seconds) + " s");
    for (const TShownMessage& m : StepMessages(s)) {
        const bool russian = std::any_of(m.text.begin(), m.text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0xC0;
        });
        const bool latin = std::any_of(m.text.begin(), m.text.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        });
        if (Has(m.text, "Команда прервана") || Has(m.text, "Недостаточно памяти") ||
            (latin && !russian))
            return Broken("h", "internal error: " + Cp1251ToUtf8(m.text));
    }
    return std::nullopt;
}

} // namespace

std::optional<TFailure> CheckPromises(TSession& s) {
    const TSnapshot after = s.Snap();
    // Every promise runs, so that each keeps its own state.
    std::vector<TCheck> checks = {
        NoInternalError(s),          NothingLost(s, after),    NoFileUnasked(s, after),
        FlowsKept(s, after),         SameNetwork(s),           OneTask(s),
        ViewsChangeNoData(s, after), ReopenedAsSaved(s, after)};
    s.before = after;
    for (TCheck& c : checks)
        if (c) return c;
    return std::nullopt;
}

} // namespace arv::explore
