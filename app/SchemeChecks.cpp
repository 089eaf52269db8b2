// The check of the drawing against the network tables: branches missing on
// either side or drawn the wrong way, and nodes that only take in or only give
// out air without being surface nodes. Findings go into the log tab.
#include "app/DrawWin.h"

#include "calc/window/DataWindowController.h"
#include "document/Branch.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace arv {

namespace {

constexpr int kLogPage = 2;

} // namespace

bool TIDrawWin::CheckSchemeAgainstCalcData() {
    bool failed = false;
    CheckSchemeAgainstCalcData(failed);
    return !failed;
}

// FNV-1a over the branch table's numbers and ends, the plan's branches and
// its nodes with their kinds: what the check's findings depend on.
uint64_t TIDrawWin::SchemeFingerprint() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    const auto& index = WindowState().CalcBranchIndex;
    mix(static_cast<int64_t>(index.size()));
    for (const TCalcBranchIndexEntry& e : index) {
        mix(e.number);
        mix(e.beginNode);
        mix(e.endNode);
    }
    const TGCollFigure& doc = *doc_;
    mix(doc.Count());
    for (int32_t i = 0; i < doc.Count(); ++i) {
        const TGBranch* b = doc.BranchAt(i);
        if (!b) continue;
        mix(b->number);
        mix(b->beginNode);
        mix(b->endNode);
    }
    const auto& records = doc.nodes.Records();
    mix(static_cast<int64_t>(records.size()));
    for (const TNodeRecord& r : records) {
        mix(r.number);
        mix(r.kind);
    }
    return h == 0 ? 1 : h;
}

void TIDrawWin::CheckSchemeOnReturn() {
    const uint64_t now = SchemeFingerprint();
    bool failed = false;
    CheckSchemeAgainstCalcData(failed, now == schemeBoxedFor_);
}

void TIDrawWin::CheckSchemeAgainstCalcData(bool& failed, bool quiet) {
    // Any check made aloud counts as shown for this state.
    if (!quiet) schemeBoxedFor_ = SchemeFingerprint();
    TGCollFigure& doc = *doc_;
    const auto& index = WindowState().CalcBranchIndex;
    Logger.clear();
    LoggerItemIndex = -1;
    int errors = 0, warnings = 0;
    auto showLogTab = [this, quiet] {
        if (quiet) return;
        if (!Panel2Visible) PropClick(true);
        PageBookIndex = kLogPage;
        if (LoggerChanged) LoggerChanged();
    };

    // The first record of a number is the one compared.
    std::unordered_map<int32_t, size_t> firstRecord;
    for (size_t i = index.size(); i-- > 0;) firstRecord[index[i].number] = i;
    std::unordered_set<int32_t> drawn;
    for (int32_t i = 0; i < doc.Count(); ++i) {
        const TGBranch* b = doc.BranchAt(i);
        if (!b) continue;
        const int32_t n = b->number;
        drawn.insert(n);
        const std::string num = IntToStr(n);
        auto it = firstRecord.find(n);
        if (it == firstRecord.end()) {
            if (n > 0) {
                Logger.push_back("W:" + num + Ru(":Ветви ") + num + Ru(" нет в расчетных данных"));
                ++warnings;
            }
            continue;
        }
        const TCalcBranchIndexEntry& e = index[it->second];
        if (b->beginNode == e.beginNode && b->endNode == e.endNode) continue;
        if (b->beginNode == e.endNode && b->endNode == e.beginNode)
            Logger.push_back("E:" + num + Ru(":Ветвь ") + num + Ru(" неверно ориентирована"));
        else
            Logger.push_back("E:" + num + Ru(":Ветвь ") + num +
                             Ru(" не соответствует расчетным данным"));
        ++errors;
    }
    failed = errors + warnings > 0;
    if (LoggerChanged) LoggerChanged();
    if (failed && !quiet) {
        MessageBox(Ru("Схема не соответствует расчетным данным\r\nСмотрите закладку \"Лог\"!\r\n"),
                   "", TMsgButtons::Ok, TMsgIcon::Information);
        showLogTab();
    }

    auto& records = doc.nodes.Records();
    for (TNodeRecord& r : records) {
        r.incoming.clear();
        r.outgoing.clear();
    }
    for (int32_t i = 0; i < doc.Count(); ++i) {
        const TGBranch* b = doc.BranchAt(i);
        if (!b || b->number <= 0) continue;
        const int32_t from = doc.nodes.IndexOfNumber(b->beginNode);
        const int32_t to = doc.nodes.IndexOfNumber(b->endNode);
        if (from >= 0) records[static_cast<size_t>(from)].outgoing.push_back(b->number);
        if (to >= 0) records[static_cast<size_t>(to)].incoming.push_back(b->number);
    }

    std::string surfaceNodes;
    int topologyErrors = 0;
    for (const TNodeRecord& r : records) {
        const bool surface = r.kind == 1;
        if (surface) surfaceNodes += IntToStr(r.number) + ";";
        if (surface) continue;
        const std::string num = IntToStr(r.number);
        if (r.incoming.size() == 1 && r.outgoing.empty()) {
            if (!quiet)
                ShowMessage(Ru("В узле ") + num +
                            Ru(" только входящие ветви, если это узел поверхности, укажите это в "
                               "свойствах узла"));
            ++topologyErrors;
        } else if (r.outgoing.size() == 1 && r.incoming.empty()) {
            if (!quiet)
                ShowMessage(Ru("В узле ") + num +
                            Ru(", только исходящие ветви, если это узел поверхности, укажите это в "
                               "свойствах узла"));
            ++topologyErrors;
        }
    }

    int missing = 0;
    for (const TCalcBranchIndexEntry& e : index) {
        if (drawn.count(e.number)) continue;
        Logger.push_back(Ru("W:Ветви ") + IntToStr(e.number) + Ru(" нет на схеме"));
        ++missing;
    }
    if (missing > 0 && LoggerChanged) LoggerChanged();
    if (missing > 0) {
        failed = true;
        if (!quiet)
            MessageBox(Ru("На схеме отсутсутствуют ветви, имеющиеся в расчетных данных\r\n"
                          "Смотрите закладку \"Лог\"!\r\n"),
                       "", TMsgButtons::Ok, TMsgIcon::Information);
        showLogTab();
    }
    if (topologyErrors > 0) {
        failed = true;
        if (!quiet)
            MessageBox(Ru("Ошибки в топологии сети"), "", TMsgButtons::Ok, TMsgIcon::Information);
    }
    // The tables own the surface node list. The text waits here only for a
    // data window not yet attached: kept beside the tables, it would undo at
    // the next activation what a calculation added to the list since.
    surfaceNodes_.clear();
    if (surfaceNodes.empty()) return;
    if (dataWindow_)
        dataWindow_->Tables().UzPov = surfaceNodes;
    else
        surfaceNodes_ = surfaceNodes;
}

bool TIDrawWin::PlanAgreesWithTablesForSave() {
    // A drawing file is one network: a plan beside the tables of another
    // (a data window import, say) would come back as two at Open. Rows of
    // branches not drawn and drawn branches without rows are allowed, as
    // are numbers held twice: a branch agrees with any row of its number.
    std::unordered_map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows;
    for (const TCalcBranchIndexEntry& e : WindowState().CalcBranchIndex)
        if (e.beginNode > 0 && e.endNode > 0) rows[e.number].push_back({e.beginNode, e.endNode});
    for (int32_t i = 0; i < doc_->Count(); ++i) {
        const TGBranch* b = doc_->BranchAt(i);
        if (!b || b->number <= 0 || b->beginNode <= 0 || b->endNode <= 0) continue;
        const auto it = rows.find(b->number);
        if (it == rows.end()) continue;
        const std::pair<int32_t, int32_t> ends{b->beginNode, b->endNode};
        if (std::find(it->second.begin(), it->second.end(), ends) != it->second.end()) continue;
        const auto [from, to] = it->second.front();
        MessageBox(Format(Ru("Документ не записан: схема и таблица ветвей описывают разные сети "
                             "(ветвь %d на схеме %d-%d, в таблице ветвей %d-%d).\r\n"
                             "Данные другой сети сохраняйте в новом документе: \"Файл\" - "
                             "\"Новый\", затем импорт."),
                          {b->number, b->beginNode, b->endNode, from, to}),
                   "", TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    return true;
}

void TIDrawWin::MEQClick() {
    bool failed = false;
    CheckSchemeAgainstCalcData(failed);
    if (!failed)
        MessageBox(Ru("Схема соответствует расчетным данным"), "", TMsgButtons::Ok,
                   TMsgIcon::Information);
}

void TIDrawWin::LoggerDblClick() {
    if (LoggerItemIndex < 0 || LoggerItemIndex >= static_cast<int>(Logger.size())) return;
    const std::string& line = Logger[static_cast<size_t>(LoggerItemIndex)];
    const size_t colon = line.rfind(':');
    // The number stands between "E:" or "W:" and the last colon.
    if (colon == std::string::npos || colon < 2) return;
    int number = 0;
    if (!TryStrToInt(line.substr(2, colon - 2), number)) return;
    if (!doc_->HasBranchNumber(number)) return;
    Repaint();
}

int32_t TIDrawWin::LoggerLineColour(const std::string& line) {
    if (line.empty()) return -1;
    if (line[0] == 'W') return 0x00FFFF;
    if (line[0] == 'E') return 0x0000FF;
    return -1;
}

bool TIDrawWin::NodeMissingFromPlan(int node) const {
    return doc_ && doc_->nodes.Count() > 0 && doc_->nodes.IndexOfNumber(node) < 0;
}

} // namespace arv
