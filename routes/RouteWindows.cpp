/*
 * Drives the two route windows, one for miners' escape routes and one for rescue-team routes, with
 * a single window open at a time. TRouteWindows owns the open TRouteForm. It publishes the form's
 * table and rescue choices through the shared TRouteState for the route search, and switches tool
 * buttons through SetTool, which calls ToolsChanged on each change. Routes are built only while
 * the host's calculation holds the fire the window was opened for; otherwise stored routes can
 * only be viewed. Built rows are kept per PLA position in TempTableM or TempTableS, with the
 * position in column 0, and reloaded from there when a window opens. Free helpers parse and
 * renumber the branch and route texts these tables hold.
 */
#include "routes/RouteWindows.h"

#include "calc/model/DecimalText.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "routes/RouteDriver.h"

#include <algorithm>

namespace arv::routes {

namespace {

// Program-wide pointer set by SetRouteWindows. It is not owned here and stays null until set.
TRouteWindows* gRouteWindows = nullptr;

struct TToolText {
    const char* name;
    const char* hint;
};
// Indexed by tool number, so the order must match the tool constants. RouteToolName and
// RouteToolHint return empty strings for numbers outside the array.
constexpr TToolText kTools[RouteToolCount] = {
    {"ToolChoose", "Выбрать ветвь на схеме"},
    {"ToolList", "Выбрать ветвь из списка"},
    {"ToolCreate", "Построить маршрут"},
    {"ToolView", "Показать маршрут"},
    {"ToolEdit", "Редактировать маршрут"},
    {"ToolSave", "Сохранить маршрут"},
    {"ToolTrash", "Очистить список исключенных ветвей"},
    {"ToolWayOpen", "Перейти к форме 'Маршруты'"},
    {"ToolWayClose", "Закрыть форму 'Маршруты'"},
};

// The miners' table has seven columns and the rescue table six. TRouteForm indexes these headings
// by column up to its own count, so a heading added here needs that count changed too.
constexpr const char* kPeopleHeadings[] = {
    "Откуда", "Узел", "Куда", "Ветвь", "Длина", "Продолжительность", "Маршрут"};
constexpr const char* kSaverHeadings[] = {"Отделение",         "Откуда", "Куда", "Длина",
                                          "Продолжительность", "Маршрут"};

// Shows an error box with the UTF-8 text converted by Ru and an empty caption.
void Error(const char* utf8) {
    MessageBox(Ru(utf8), "", TMsgButtons::Ok, TMsgIcon::Error);
}

bool Filled(const TModGrid& g, int col, int row) {
    return !g.Cells(col, row).empty();
}

// The cells of a row from column `first` to its last filled one.
std::vector<std::string> RowCells(const TModGrid& g, int row, int first) {
    // The result is empty when the last filled column lies before first; StoreRoutes skips such
    // rows.
    std::vector<std::string> cells;
    const int last = g.LastFilledCol(row);
    for (int c = first; c <= last; ++c) cells.push_back(g.Cells(c, row));
    return cells;
}

// Whether route cells hold text in the window's columns.
bool ShowsText(const std::vector<std::string>& cells, int shownCols) {
    // Only the first shownCols cells count, so a row whose text sits only in stored columns beyond
    // the window counts as empty.
    for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(shownCols); ++c)
        if (!cells[c].empty()) return true;
    return false;
}

// The stored table of a window kind and its column count.
TModGrid& StoredTable(TNetworkTables& t, int kind) {
    // TempTableM holds miners' rows and TempTableS rescue rows; any kind other than
    // RouteFormPeople maps to the rescue table.
    return kind == RouteFormPeople ? t.TempTableM : t.TempTableS;
}

} // namespace

const char* RouteToolName(int tool) {
    return tool >= 0 && tool < RouteToolCount ? kTools[tool].name : "";
}

const char* RouteToolHint(int tool) {
    return tool >= 0 && tool < RouteToolCount ? kTools[tool].hint : "";
}

std::string TRouteComboBox::Text() const {
    // Gives an empty string for a negative or out-of-range index instead of reading past Items.
    return ItemIndex >= 0 && static_cast<size_t>(ItemIndex) < Items.size() ? Items[ItemIndex] : "";
}

// ---------------------------------------------------------------- the form

TRouteForm::TRouteForm(int kind) : kind_(kind) {
    // Starts with one heading row and two blank data rows, with the current cell on the first data
    // row. ReadLayout later replaces the default widths of 60.
    const int cols = kind == RouteFormPeople ? 7 : 6;
    InfoWayPeople.SetColCount(cols);
    InfoWayPeople.SetFixedCols(0);
    InfoWayPeople.SetRowCount(3);
    InfoWayPeople.SetFixedRows(1);
    InfoWayPeople.SetLeftCol(0);
    for (int c = 0; c < cols; ++c)
        InfoWayPeople.SetCells(
            c, 0, Ru(kind == RouteFormPeople ? kPeopleHeadings[c] : kSaverHeadings[c]));
    InfoWayPeople.SetCurrent(0, 1);
    ColWidths.assign(cols, 60);
}

const char* TRouteForm::Name() const {
    return kind_ == RouteFormPeople ? "FormPeople" : "FormSaver";
}

std::string TRouteForm::Caption() const {
    return Ru(kind_ == RouteFormPeople ? "Маршруты вывода горнорабочих"
                                       : "Маршруты движения горноспасателей");
}

namespace {
const char* Section(int kind) {
    return kind == RouteFormPeople ? "WayPeople" : "WaySaver";
}
} // namespace

// Each window kind has its own ini section and each column its own ColWidths key. Missing keys
// fall back to 730 by 480 and a width of 60.
void TRouteForm::ReadLayout() {
    TIniFile ini(ProgramFile("Kestrum.ini"));
    Width = ini.ReadInteger(Section(kind_), "Width", 730);
    Height = ini.ReadInteger(Section(kind_), "Height", 480);
    for (size_t c = 0; c < ColWidths.size(); ++c) {
        ColWidths[c] = ini.ReadInteger(Section(kind_), "ColWidths" + IntToStr(int(c)), 60);
        InfoWayPeople.SetColWidths(int(c), ColWidths[c]);
    }
}

// Writes exactly the keys ReadLayout reads, so a reopened window gets the same size and column
// widths.
void TRouteForm::WriteLayout() const {
    TIniFile ini(ProgramFile("Kestrum.ini"), true);
    ini.WriteInteger(Section(kind_), "Width", Width);
    ini.WriteInteger(Section(kind_), "Height", Height);
    for (size_t c = 0; c < ColWidths.size(); ++c)
        ini.WriteInteger(Section(kind_), "ColWidths" + IntToStr(int(c)), ColWidths[c]);
    // A settings file that cannot be written keeps its old layout.
    ini.UpdateFile();
}

// ------------------------------------------------------------------ lists

TListPointModel::TListPointModel() {
    // Four columns with one blank data row to start; FormActivate refills it from the branch
    // table.
    List.SetColCount(4);
    List.SetFixedCols(0);
    List.SetRowCount(2);
    List.SetFixedRows(1);
    List.SetLeftCol(0);
    const char* headings[] = {"№", "Тип ветви", "Наименование выработки", "Количество людей"};
    for (int c = 0; c < 4; ++c) List.SetCells(c, 0, Ru(headings[c]));
    List.SetCurrent(0, 1);
}

// Keeps only branch rows whose type in column 3 equals one of the two type codes, and copies
// source columns 0, 3, 15 and 21 into list columns 0 to 3.
void TListPointModel::FormActivate(const TModGrid& branches) {
    static const std::string face = Ru("ОЗ"), deadEnd = Ru("ТЗ");
    // Clears every row after the heading up to the larger of the row count and the last filled
    // row, so no row from an earlier activation survives.
    for (int r = 1; r < std::max(List.RowCount(), List.LastFilledRow() + 1); ++r) List.ClearRow(r);
    int row = 1;
    for (int r = FirstDataRow; r < branches.RowCount(); ++r) {
        const std::string& type = branches.Cells(3, r);
        if (type != face && type != deadEnd) continue;
        int c = 0;
        for (int src : {0, 3, 15, 21}) List.SetCells(c++, row, branches.Cells(src, r));
        ++row;
    }
    // One blank row is left after the last match; Choice returns nothing for it.
    List.SetRowCount(row + 1);
    List.SetCurrent(0, 1);
}

// Returns "<number> <name>" from columns 0 and 2, the same form PlanBranchPicked writes, so
// LeadingBranchNumber can read the number back.
std::string TListPointModel::Choice() const {
    const int r = List.Row();
    if (r < 1 || Trim(List.Cells(0, r)).empty()) return {};
    return List.Cells(0, r) + " " + List.Cells(2, r);
}

// ------------------------------------------------------------- free helpers

const std::vector<std::string>& TargetKindTexts() {
    // This order is the combo box order, and TargetKindOf maps entries by position, so the two
    // must change together.
    static const std::vector<std::string> texts = {
        Ru("ближайший узел поверхности"), Ru("выбранный на схеме узел"), Ru("свежая струя")};
    return texts;
}

// Any other text, an empty cell included, gives -1, and ToolCreateClick then refuses to build.
int TargetKindOf(const std::string& text) {
    const auto& t = TargetKindTexts();
    if (text == t[0]) return TargetSurface;
    if (text == t[1]) return TargetChosenNode;
    if (text == t[2]) return TargetFreshAir;
    return -1;
}

// Reads the text before the first blank: "17 name" gives 17. A cell with no blank is read whole,
// and a cell that does not start with a number gives 0.
int32_t LeadingBranchNumber(const std::string& cell) {
    const size_t blank = cell.find(' ');
    return StrToIntDef(cell.substr(0, blank), 0);
}

namespace {
// Copies every grid row from column 0 up to its last filled cell, so Restore can put the rows
// back.
std::vector<std::vector<std::string>> AllRows(const TModGrid& g) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < g.RowCount(); ++r) rows.push_back(RowCells(g, r, 0));
    return rows;
}

void PutRows(TModGrid& g, const std::vector<std::vector<std::string>>& rows) {
    // Filled rows are cleared before resizing, so cells of rows beyond the new count cannot come
    // back when the table grows again.
    for (int r = 0; r <= g.LastFilledRow(); ++r) g.ClearRow(r);
    g.SetRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.SetCells(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
}
} // namespace

// Snapshots both stored tables; Restore writes the snapshot back over whatever the tables hold by
// then.
TStoredRoutes::TStoredRoutes(const TNetworkTables& t)
    : miners_(AllRows(t.TempTableM)), teams_(AllRows(t.TempTableS)) {}

void TStoredRoutes::Restore(TNetworkTables& t) const {
    PutRows(t.TempTableM, miners_);
    PutRows(t.TempTableS, teams_);
}

// Replaces only the leading number and keeps the rest from the blank on: with 17 mapped to 40, "17
// name" becomes "40 name". A cell with no leading number, or with a number not in the map, comes
// back unchanged.
std::string RenumberedBranchCell(const std::string& cell,
                                 const std::map<int32_t, int32_t>& renumber) {
    const size_t blank = cell.find(' ');
    int32_t number = 0;
    if (!TryStrToInt(cell.substr(0, blank), number)) return cell;
    const auto it = renumber.find(number);
    if (it == renumber.end()) return cell;
    return IntToStr(it->second) + (blank == std::string::npos ? "" : cell.substr(blank));
}

// Every comma-separated piece must parse as a number, or the original text comes back untouched;
// unmapped numbers are kept. With 5 mapped to 9, " 5, 7 " becomes "9,7", because RouteText
// rebuilds the list without spaces. An empty cell stays empty.
std::string RenumberedRouteText(const std::string& text,
                                const std::map<int32_t, int32_t>& renumber) {
    std::vector<int32_t> branches;
    size_t from = 0;
    const std::string t = Trim(text);
    while (true) {
        const size_t comma = t.find(',', from);
        int32_t number = 0;
        // Not a list of numbers ("Путь не найден"): no branch to follow.
        if (!TryStrToInt(Trim(t.substr(from, comma == std::string::npos ? comma : comma - from)),
                         number))
            return text;
        const auto it = renumber.find(number);
        branches.push_back(it == renumber.end() ? number : it->second);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return RouteText(branches);
}

// Copies column 20 of each branch row into calc.BranchHeight at the index given by the branch
// number in column 0. The upper limit is the smaller of the array size and MaxBranchCount + 1.
void RefreshBranchHeights(const TModGrid& branches, TCalcContext& calc) {
    const auto limit = static_cast<int32_t>(
        std::min<size_t>(calc.BranchHeight.size(), static_cast<size_t>(MaxBranchCount) + 1));
    for (int r = FirstDataRow; r < branches.RowCount(); ++r) {
        const int32_t number = CellToIntDef0(branches.Cells(0, r));
        // A number the array has no slot for would write past it.
        if (number < 1 || number >= limit) continue;
        double h = 0;
        // Reset after a failed parse, so such a row writes 0 whatever the parse left in h.
        if (!TryCellToFloat(branches.Cells(20, r), h)) h = 0;
        calc.BranchHeight[static_cast<size_t>(number)] = h;
    }
}

// Lists candidate document names in the order they are tried, with duplicates dropped. First comes
// the whole entry with ".doc" passed through ToPointDecimal, then the leading digits with the
// character after them, then the digits alone. For "12A text" the last two are "12A.doc" and
// "12.doc". An entry with no leading digits gives only the first name.
std::vector<std::string> PlaDocumentNames(const std::string& entry) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& n) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    add(ToPointDecimal(entry + ".doc"));
    size_t digits = 0;
    while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9') ++digits;
    if (digits == 0) return names;
    const std::string position = entry.substr(0, digits);
    // The accident letter follows the number; fire has none.
    if (digits < entry.size() && entry[digits] != ' ') add(position + entry[digits] + ".doc");
    add(position + ".doc");
    return names;
}

TRouteWindows* RouteWindows() {
    return gRouteWindows;
}

void SetRouteWindows(TRouteWindows* windows) {
    gRouteWindows = windows;
}

// -------------------------------------------------------------- controller

TRouteWindows::TRouteWindows(IRouteWindowHost& host, TNetworkTables& tables, TCalcContext& calc,
                             TRouteState& state)
    : host_(host), tables_(tables), calc_(calc), state_(state) {}

// FreeForm also clears the state's table pointers, so no route search is left pointing at the
// destroyed table.
TRouteWindows::~TRouteWindows() {
    if (form_) FreeForm();
}

bool TRouteWindows::FireMode() {
    return host_.EmergencyMode() == 3;
}

// TakeFirePosition runs first, so a PLA position the host has gained since the window opened is
// taken before the comparison.
bool TRouteWindows::BuildsRoutes() {
    TakeFirePosition();
    // The routes of a fire are those of its flows and its PLA position: a
    // window opened for another fire, or results another run replaced, would
    // give routes through a working the heading does not name as burning.
    return form_ && form_->FireBranch > 0 && FireMode() &&
           host_.FireBranchNumber() == form_->FireBranch &&
           host_.CurrentPlaPosition() == form_->PlaPosition;
}

// Adds a message to BuildsRoutes. A window with no fire branch gets the mode message, and one with
// a fire branch gets the message naming it. With no window it returns false silently.
bool TRouteWindows::RoutesBuildable() {
    if (BuildsRoutes()) return true;
    if (!form_) return false;
    if (form_->FireBranch <= 0)
        Error("Построение маршрутов осуществляется только в режиме \"Пожар\"");
    else
        MessageBox(Ru("Расчет не содержит результатов пожара в ветви ") +
                       IntToStr(form_->FireBranch) +
                       Ru(". Маршруты этого окна строятся и сохраняются только после задачи "
                          "\"Пожар в выработке\" для этой ветви"),
                   "", TMsgButtons::Ok, TMsgIcon::Error);
    return false;
}

// Only enables tools. ToolCreate, ToolView, ToolEdit and ToolSave are left to follow the selected
// cell.
void TRouteWindows::EnableFireTools() {
    if (form_ && form_->Kind() == RouteFormPeople)
        for (int tool : {ToolChoose, ToolList, ToolTrash, ToolWayOpen, ToolWayClose})
            SetTool(tool, true);
    else
        // The rescue window steps aside for every pick and route as the
        // miners' does: the tool bar brings it back, or closes it.
        for (int tool : {ToolWayOpen, ToolWayClose}) SetTool(tool, true);
}

void TRouteWindows::TaskChanged() {
    // Branches excluded from the routes of one fire's results would bend
    // the routes of the next without showing it.
    state_.Exclusions = {};
    if (!form_) return;
    // While routes stay buildable, the fire tools are enabled again and nothing else changes.
    if (BuildsRoutes()) {
        EnableFireTools();
        return;
    }
    // Stored routes can still be shown; nothing is built, picked or edited.
    for (int tool : {ToolChoose, ToolList, ToolCreate, ToolEdit, ToolSave}) SetTool(tool, false);
    // A pending plan pick or route edit is dropped; the host tool goes back to mode 1 only if the
    // edit tool had been set.
    RoutePickPending = 0;
    if (routeEdit_) host_.SetToolMode(1);
    routeEdit_ = false;
    form_->ComboBox1.Visible = false;
    Refresh();
}

// Groups by state: 0 view/edit/save, 1 the two branch pickers, 2 create, 3 every tool, 4 trash,
// view and the window buttons. States outside 0 to 4 are ignored.
void TRouteWindows::SetRouteToolState(int state, bool enabled) {
    static const std::vector<int> groups[] = {
        {ToolView, ToolEdit, ToolSave},
        {ToolChoose, ToolList},
        {ToolCreate},
        {ToolChoose, ToolList, ToolCreate, ToolView, ToolEdit, ToolSave, ToolTrash, ToolWayOpen,
         ToolWayClose},
        {ToolTrash, ToolView, ToolWayOpen, ToolWayClose},
    };
    if (state < 0 || state > 4) return;
    // Disabling is always possible: the tools follow the task shown.
    if (state <= 2 && enabled && !BuildsRoutes()) return;
    for (int tool : groups[state]) SetTool(tool, enabled);
}

// ToolsChanged fires only when the value actually changes, so repeated calls with the same value
// do nothing.
void TRouteWindows::SetTool(int tool, bool enabled) {
    bool& slot = ToolEnabled[static_cast<size_t>(tool)];
    if (slot == enabled) return;
    slot = enabled;
    if (ToolsChanged) ToolsChanged();
}

// Refresh, Minimise and Restore each do nothing without a form or without its view.
void TRouteWindows::Refresh() {
    if (form_ && form_->View) form_->View->Refresh();
}

void TRouteWindows::Minimise() {
    if (form_ && form_->View) form_->View->Minimise();
}

void TRouteWindows::Restore() {
    if (form_ && form_->View) form_->View->ShowNormal();
}

void TRouteWindows::Redraw() {
    host_.RedrawPlan();
}

// The form's table and the rescue choices are published through state_ before the view exists, so
// a route search can write into the table at once. RouteKind 1 stands for the miners' window and 2
// for the rescue window, the values OpenRoutes checks.
void TRouteWindows::CreateForm(int kind) {
    form_ = std::make_unique<TRouteForm>(kind);
    form_->ReadLayout();
    TRouteForm* f = form_.get();
    // The handler captures this; the destructor's FreeForm ends the form before the controller
    // goes.
    f->InfoWayPeople.OnSelectCell = [this](TStringGridModel&, int col, int row, bool&) {
        InfoWayPeopleSelectCell(col, row);
    };
    state_.RouteKind = kind == RouteFormPeople ? 1 : 2;
    state_.PeopleRouteTable = kind == RouteFormPeople ? &f->InfoWayPeople : nullptr;
    state_.SaverRouteTable = kind == RouteFormSaver ? &f->InfoWayPeople : nullptr;
    state_.Rescue.Atmosphere = f->RGAtmosohera;
    state_.Rescue.Work = f->RGWork;
    if (CreateFormView) f->View = CreateFormView(*f);
    FormActivate();
}

// Must be called only with a form open. The state pointers are cleared first, then FreeFormView
// releases the view, and the form is destroyed when gone leaves scope.
void TRouteWindows::FreeForm() {
    state_.RouteKind = 0;
    state_.PeopleRouteTable = nullptr;
    state_.SaverRouteTable = nullptr;
    std::unique_ptr<TRouteForm> gone = std::move(form_);
    if (gone->View && FreeFormView) FreeFormView(*gone);
    gone->View = nullptr;
}

void TRouteWindows::WayWorkerClick() {
    OpenRoutes(RouteFormPeople);
}

void TRouteWindows::WayVGSHClick() {
    OpenRoutes(RouteFormSaver);
}

// Opens the window of kind, closing the other kind first after asking. Outside fire mode it needs
// a selected branch with a PLA position that has stored rows. In fire mode it takes the host's
// fire branch and position, loads the stored rows for that position and enables the fire tools.
void TRouteWindows::OpenRoutes(int kind) {
    const int other = kind == RouteFormPeople ? RouteFormSaver : RouteFormPeople;
    const uint8_t otherKind = other == RouteFormPeople ? 1 : 2;
    if (state_.RouteKind == otherKind) {
        const char* question = other == RouteFormPeople
                                   ? "Форма маршруты горнорабочих активна и будет закрыта. Закрыть?"
                                   : "Форма маршруты горноспасателей активна и будет закрыта. "
                                     "Закрыть?";
        if (MessageBox(Ru(question), "", TMsgButtons::YesNo, TMsgIcon::Question) != mrYes) return;
        // When Open finds no form of the other kind, the error is shown, the state is reset and
        // opening goes on.
        if (!Open(other)) {
            Error("Ошибка закрытия формы");
            state_.RouteKind = 0;
        } else if (!FormClose()) {
            // The other window stays open; two at once are not allowed.
            return;
        }
    }

    int32_t number = 0, position = 0;
    std::string name;
    const bool isBranch = host_.CurrentBranch(number, name, position);
    // A branch with a position is required only outside fire mode; in fire mode the position comes
    // from the host.
    if (!(isBranch && position >= 1) && !FireMode()) {
        Error("Для выбранного объекта отсутствует позиция ПЛА");
        return;
    }
    if (!FireMode()) {
        const TModGrid& stored = StoredTable(tables_, kind);
        const std::string key = IntToStr(position);
        bool any = false;
        // Column 0 of a stored table holds the position as text, so the position is compared as
        // its decimal string.
        for (int r = 0; r < stored.RowCount() && !any; ++r) any = stored.Cells(0, r) == key;
        if (!any) {
            MessageBox(Ru("Для позиции ПЛА № ") + key +
                           Ru(" маршруты не сформированы. Построение маршрутов осуществляется "
                              "только в режиме \"Пожар\""),
                       "", TMsgButtons::Ok, TMsgIcon::Error);
            return;
        }
    }
    if (Open(kind)) {
        // The open window comes forward as it is; its stored rows come back
        // over it only once what it holds unsaved was asked about.
        if (!AskSaveRoutes()) {
            Restore();
            return;
        }
    } else {
        CreateForm(kind);
    }
    TRouteForm& f = *form_;
    if (FireMode()) {
        f.FireBranch = host_.FireBranchNumber();
        f.PlaPosition = host_.CurrentPlaPosition();
        // All tools are switched off first, so only the fire tools end up on.
        for (int t = 0; t < RouteToolCount; ++t) SetTool(t, false);
        EnableFireTools();
        LoadPLA(kind, f.PlaPosition);
        f.TextMain = FireHeading();
    } else {
        f.FireBranch = 0;
        f.PlaPosition = position;
        LoadPLA(kind, position);
        // Outside fire mode only viewing and the two window buttons are on.
        for (int t = 0; t < RouteToolCount; ++t)
            SetTool(t, t == ToolView || t == ToolWayOpen || t == ToolWayClose);
        f.TextMain = Ru("Позиция ПЛА № ") + IntToStr(position);
    }
    // The table now shows what is stored.
    f.Modified = false;
    Refresh();
    Restore();
}

// Requires an open form. It uses the no-position wording while PlaPosition is below 1;
// TakeFirePosition rebuilds the heading once a position is known.
std::string TRouteWindows::FireHeading() const {
    const TRouteForm& f = *form_;
    return Ru("Ветвь ") + IntToStr(f.FireBranch) + "  " + host_.FireBranchName() +
           (f.PlaPosition >= 1 ? Ru("             Позиция ПЛА №") + IntToStr(f.PlaPosition)
                               : Ru("             Позиция ПЛА не задана")) +
           Ru("   Пожар");
}

// Copies each stored row of the position, without its key column, into consecutive window rows
// starting at row, growing the table as needed.
void TRouteWindows::AppendStoredRows(int kind, int32_t position, int row) {
    TRouteForm* f = Open(kind);
    // Rows of no position belong to no fire that can be named.
    if (!f || position < 1) return;
    TModGrid& g = f->InfoWayPeople;
    const TModGrid& stored = StoredTable(tables_, kind);
    const std::string key = IntToStr(position);
    for (int r = 0; r < stored.RowCount(); ++r) {
        if (stored.Cells(0, r) != key) continue;
        g.SetRowCount(std::max(g.RowCount(), row + 1));
        // Every route column comes back, the route text included; stored
        // cells beyond the window's columns ride along unseen, so a Save
        // writes them back.
        const int last = stored.LastFilledCol(r);
        // Stored column c+1 lands in window column c, so stopping before last copies stored
        // columns 1 to last and drops the key.
        for (int c = 0; c < last; ++c) g.SetCells(c, row, stored.Cells(c + 1, r));
        ++row;
    }
}

void TRouteWindows::LoadPLA(int kind, int32_t position) {
    TRouteForm* f = Open(kind);
    if (!f) return;
    TModGrid& g = f->InfoWayPeople;
    // Rows left from an earlier load would come back as the count grows.
    for (int r = 1; r <= std::max(g.RowCount() - 1, g.LastFilledRow()); ++r) g.ClearRow(r);
    g.SetRowCount(1);
    AppendStoredRows(kind, position, 1);
    // The miners' table keeps at least two data rows, the pair for one start. A rescue table with
    // only its heading also gets two blank rows, while one with loaded rows keeps its size.
    if (kind == RouteFormPeople ? g.RowCount() < 3 : g.RowCount() < 2) g.SetRowCount(3);
    g.SetFixedRows(1);
    Refresh();
}

// Acts only on a fire window opened without a position whose fire is still the host's fire, and
// only once the host reports a position.
void TRouteWindows::TakeFirePosition() {
    if (!form_ || form_->FireBranch <= 0 || form_->PlaPosition >= 1 || !FireMode() ||
        host_.FireBranchNumber() != form_->FireBranch)
        return;
    const int32_t position = host_.CurrentPlaPosition();
    if (position < 1) return;
    TRouteForm& f = *form_;
    f.PlaPosition = position;
    f.TextMain = FireHeading();
    // Routes other branches of that position already have stay: they come
    // after the window's own, a pair of miners' rows kept together.
    TModGrid& g = f.InfoWayPeople;
    // Rows go after the last filled one, starting at row 1 at least. In a miners' table an even
    // row is moved on to the next odd one: with row 1 the last filled, the rows start at 3, so
    // each pair starts on an odd row as ToolCreateClick expects.
    int row = std::max(1, g.LastFilledRow() + 1);
    if (f.Kind() == RouteFormPeople && row % 2 == 0) ++row;
    AppendStoredRows(f.Kind(), position, row);
    Refresh();
}

void TRouteWindows::ToolSaveClick() {
    if (!form_ || !RoutesBuildable()) return;
    StoreRoutes();
}

// With no form there is nothing to store, and it reports success. It returns false only when no
// position is known.
bool TRouteWindows::StoreRoutes() {
    TRouteForm* f = form_.get();
    if (!f) return true;
    TakeFirePosition();
    // The rows are kept under the position of the fire they were built for;
    // rows of no position could only be shown as another fire's.
    if (f->PlaPosition < 1) {
        Error("Для ветви пожара не задана позиция ПЛА. Маршруты не сохранены");
        return false;
    }
    host_.SetDrawingModified();
    TModGrid& stored = StoredTable(tables_, f->Kind());
    // The data set now differs from its file: leaving it asks.
    stored.Modified = true;
    const std::string key = IntToStr(f->PlaPosition);
    const TModGrid& g = f->InfoWayPeople;
    // Every row goes back with the cells the window does not show. A row
    // with nothing in the window's columns goes back only as it was stored:
    // when the user emptied it, it goes, its unseen cells with it.
    std::vector<std::vector<std::string>> unseenRows;
    // Walks backwards, so DeleteRow does not shift rows still to be checked.
    for (int r = stored.RowCount() - 1; r >= 0; --r) {
        if (stored.Cells(0, r) != key) continue;
        std::vector<std::string> cells = RowCells(stored, r, 1);
        if (!ShowsText(cells, g.ColCount())) unseenRows.push_back(std::move(cells));
        stored.DeleteRow(r);
    }
    for (int r = 1; r < g.RowCount(); ++r) {
        const std::vector<std::string> cells = RowCells(g, r, 0);
        // A row with no filled cells is skipped.
        if (cells.empty()) continue;
        if (!ShowsText(cells, g.ColCount())) {
            // Each hidden-only stored row can be matched once, so two identical window rows
            // survive only if two were stored.
            auto same = std::find(unseenRows.begin(), unseenRows.end(), cells);
            if (same == unseenRows.end()) continue;
            unseenRows.erase(same);
        }
        // New rows go to the end, so each save moves the position's rows after those of other
        // positions.
        const int row = stored.RowCount();
        stored.SetRowCount(row + 1);
        stored.ClearRow(row);
        stored.SetCells(0, row, key);
        for (size_t c = 0; c < cells.size(); ++c)
            stored.SetCells(static_cast<int>(c) + 1, row, cells[c]);
    }
    // The routes are stored with the drawing, which now asks about them:
    // the window has nothing of its own left to save.
    f->Modified = false;
    return true;
}

// A miners' row needs its start (column 0) and target kind (column 2). A rescue row needs the team
// (0), start (1) and target (2).
void TRouteWindows::SetCreateState(int row) {
    if (!form_) return;
    const TModGrid& g = form_->InfoWayPeople;
    const bool ready = form_->Kind() == RouteFormPeople
                           ? Filled(g, 0, row) && Filled(g, 2, row)
                           : Filled(g, 0, row) && Filled(g, 1, row) && Filled(g, 2, row);
    SetRouteToolState(2, ready);
}

// In the miners' table, columns 0 and 3 allow picking only on odd rows, and view/edit/save follow
// route column 6. Other columns turn picking off and recheck create. The rescue table does the
// same with columns 1 and 2 and route column 5. The combo box opens only while routes can be
// built: over the target-kind column on odd miners' rows, or over the team column of any rescue
// data row.
void TRouteWindows::InfoWayPeopleSelectCell(int col, int row) {
    if (!form_) return;
    TRouteForm& f = *form_;
    const TModGrid& g = f.InfoWayPeople;
    if (f.Kind() == RouteFormPeople) {
        if (col == 0 || col == 3) {
            SetRouteToolState(1, row % 2 == 1);
            SetRouteToolState(0, Filled(g, 6, row));
        } else {
            SetRouteToolState(1, false);
            SetCreateState(row);
        }
        if (BuildsRoutes() && row >= 1 && row % 2 == 1 && col == 2) {
            f.ComboBox1.Items = TargetKindTexts();
            if (f.ComboBox1.ItemIndex < 0) f.ComboBox1.ItemIndex = 0;
            f.ComboBox1.Col = col;
            f.ComboBox1.Row = row;
            f.ComboBox1.Visible = true;
        }
    } else {
        if (col == 1 || col == 2) {
            SetRouteToolState(1, true);
            SetRouteToolState(0, Filled(g, 5, row));
        } else {
            SetRouteToolState(1, false);
            SetCreateState(row);
        }
        if (BuildsRoutes() && row >= 1 && col == 0) {
            f.ComboBox1.Items.clear();
            // Team numbers 1 to 5 as text.
            for (int i = 1; i <= 5; ++i) f.ComboBox1.Items.push_back(IntToStr(i));
            if (f.ComboBox1.ItemIndex < 0) f.ComboBox1.ItemIndex = 0;
            f.ComboBox1.Col = col;
            f.ComboBox1.Row = row;
            f.ComboBox1.Visible = true;
        }
    }
    Refresh();
}

void TRouteWindows::ComboBox1Change(int itemIndex) {
    if (!form_) return;
    TRouteComboBox& cb = form_->ComboBox1;
    cb.ItemIndex = itemIndex;
    // The choice is written into the cell the box was opened over.
    form_->InfoWayPeople.SetCells(cb.Col, cb.Row, cb.Text());
    // A choice that completes the row makes the route buildable at once.
    SetCreateState(cb.Row);
    cb.Visible = false;
    Refresh();
    if (form_->View) form_->View->FocusTable();
}

// Works like a change, but only while the box is still shown, so an exit after a change, which
// already hid it, writes nothing again.
void TRouteWindows::ComboBox1Exit(int itemIndex) {
    if (!form_) return;
    TRouteComboBox& cb = form_->ComboBox1;
    if (!cb.Visible) return;
    cb.ItemIndex = itemIndex;
    form_->InfoWayPeople.SetCells(cb.Col, cb.Row, cb.Text());
    SetCreateState(cb.Row);
    cb.Visible = false;
    Refresh();
}

void TRouteWindows::TypeWayGraphClick(int index) {
    if (form_) form_->TypeWayGraph = index;
}

void TRouteWindows::RGAtmosoheraClick(int index) {
    if (!form_) return;
    form_->RGAtmosohera = index;
    // Work does not matter where the air cannot be breathed.
    form_->RGWorkEnabled = index != 0;
    // Route searches read the rescue choices from state_, not from the form, so each choice is
    // copied there at once.
    state_.Rescue.Atmosphere = index;
    Refresh();
}

void TRouteWindows::RGWorkClick(int index) {
    if (!form_) return;
    form_->RGWork = index;
    state_.Rescue.Work = index;
}

void TRouteWindows::ToolChooseClick() {
    if (!form_ || !RoutesBuildable()) return;
    TRouteForm& f = *form_;
    TModGrid& g = f.InfoWayPeople;
    const int col = g.Col(), row = g.Row();
    // In the miners' table any column but 1 and 2 can be picked; in the rescue table only columns
    // 1 and 2.
    const bool routeCell =
        f.Kind() == RouteFormPeople ? col != 1 && col != 2 : col == 1 || col == 2;
    if (row >= 1 && routeCell && Filled(g, col, row)) {
        if (MessageBox(Ru("Данные по маршруту будут уничтожены.Продолжить?"), "",
                       TMsgButtons::YesNo, TMsgIcon::Question) != mrYes) {
            if (f.View) f.View->FocusTable();
            return;
        }
        // A miners' route is a pair of rows, so both the current row and the next are cleared; a
        // rescue route is a single row.
        const int last = f.Kind() == RouteFormPeople ? row + 1 : row;
        // The cells the window does not show go with the route.
        for (int r = row; r <= last; ++r) g.ClearRow(r);
    }
    // The pick finishes in PlanBranchPicked when the plan reports a branch.
    host_.SetToolMode(1);
    RoutePickPending = 1;
    Minimise();
    host_.ShowMainWindow();
}

// Returns false when no pick is pending, so the caller treats the click as ordinary. The cell gets
// "number name", which LeadingBranchNumber reads back.
bool TRouteWindows::PlanBranchPicked(int32_t number, const std::string& name) {
    if (!RoutePickPending || !form_) return false;
    RoutePickPending = 0;
    TModGrid& g = form_->InfoWayPeople;
    g.SetCells(g.Col(), g.Row(), IntToStr(number) + " " + name);
    SetCreateState(g.Row());
    Refresh();
    Restore();
    return true;
}

void TRouteWindows::ToolListClick() {
    if (!form_ || !RoutesBuildable()) return;
    TModGrid& g = form_->InfoWayPeople;
    const int col = g.Col(), row = g.Row();
    // Only an empty cell of a data row is filled from the list; a filled cell is kept.
    if (row < 1 || Filled(g, col, row)) return;
    TListPointModel list;
    list.FormActivate(tables_.TablDan);
    // Nothing changes when no modal list is set or the dialog returns false.
    if (!ShowListPointModal || !ShowListPointModal(list)) return;
    const std::string choice = list.Choice();
    // The list's empty last row names no branch.
    if (choice.empty()) return;
    g.SetCells(col, row, choice);
    Refresh();
}

// Does the same as the global FindMineRoute, but over this controller's calc_ and state_.
void TRouteWindows::FindRoute(int32_t start, int fromEnd, int targetKind, int32_t target,
                              int routeKind, int graph) {
    TRouteSearchContext context;
    context.Network = TRouteNetwork::FromCalc(calc_);
    context.Rescue = state_.Rescue;
    context.Exclusions = &state_.Exclusions;
    context.PeopleTable = state_.PeopleRouteTable;
    context.SaverTable = state_.SaverRouteTable;
    FindMineRoute(context, start, fromEnd, targetKind, target, routeKind, graph);
}

void TRouteWindows::ToolCreateClick() {
    if (!form_ || !RoutesBuildable()) return;
    TRouteForm& f = *form_;
    TModGrid& g = f.InfoWayPeople;
    // A TypeWayGraph of 1 selects the length graph; any other value selects the time graph.
    const int graph = f.TypeWayGraph == 1 ? GraphKindLength : GraphKindTime;
    if (f.Kind() == RouteFormPeople) {
        // A miners' route is built from the odd row of its pair, so a click on the even row moves
        // up to the odd one.
        if (g.Row() >= 2 && g.Row() % 2 == 0) g.SetRow(g.Row() - 1);
        int row = g.Row();
        if (row < 1) return;
        // Old results are blanked first, so an early return leaves no earlier route beside the new
        // inputs.
        for (int c = 4; c <= 6; ++c) g.SetCells(c, row, "");
        const int32_t start = LeadingBranchNumber(g.Cells(0, row));
        const int kind = TargetKindOf(g.Cells(2, row));
        const int32_t target = LeadingBranchNumber(g.Cells(3, row));
        // Column 1 gets its prefix before the search, which appends the start node to it.
        g.SetCells(1, row, Ru("Из начального "));
        if (start <= 0 || kind < 0) {
            ShowMessage(Ru("Проверьте правильность заполнения полей"));
            Refresh();
            return;
        }
        // The first row searches from the begin node of the start branch (fromEnd 0), the second
        // from its end node.
        FindRoute(start, 0, kind, target, RouteKindPeople, graph);
        // Two rows are added when the pair would reach the table's end: with row 1 in a three-row
        // table, the table grows to five rows.
        if (row + 2 >= g.RowCount()) g.SetRowCount(g.RowCount() + 2);
        g.SetRow(row + 1);
        ++row;
        // The second row copies the start, target kind and target branch, so both rows of the pair
        // read alike.
        for (int c : {0, 2, 3}) g.SetCells(c, row, g.Cells(c, row - 1));
        g.SetCells(1, row, Ru("Из конечного "));
        for (int c = 4; c <= 6; ++c) g.SetCells(c, row, "");
        FindRoute(start, 1, kind, target, RouteKindPeople, graph);
        if (Filled(g, 6, row)) SetRouteToolState(0, true);
        host_.SetDrawingModified();
        f.Modified = true;
        Refresh();
        // The current row is now the second one, so its route is the one shown.
        ToolViewClick();
        return;
    }
    const int row = g.Row();
    // Start and target come from columns 1 and 2; without a data row both are 0 and nothing is
    // built.
    const int32_t start = row >= 1 ? LeadingBranchNumber(g.Cells(1, row)) : 0;
    const int32_t target = row >= 1 ? LeadingBranchNumber(g.Cells(2, row)) : 0;
    if (start <= 0 || target <= 0) {
        ShowMessage(Ru("Проверьте правильность заполнения полей"));
        return;
    }
    // The team sets out from the end node of its start branch.
    FindRoute(start, 1, TargetNode, target, RouteKindRescue, graph);
    f.Modified = true;
    Refresh();
    ToolViewClick();
    host_.SetDrawingModified();
    // View, edit and save are enabled directly only when column 5 received text, the no-route text
    // included.
    if (Filled(g, 5, row))
        for (int t : {ToolView, ToolEdit, ToolSave}) SetTool(t, true);
}

void TRouteWindows::ToolViewClick() {
    if (!form_) return;
    TRouteForm& f = *form_;
    const TModGrid& g = f.InfoWayPeople;
    const int row = g.Row();
    std::string text = g.Cells(f.RouteCol(), row);
    // For an empty miners' row after the first, the route of the row above is shown.
    if (text.empty() && f.Kind() == RouteFormPeople && row > 1)
        text = g.Cells(f.RouteCol(), row - 1);
    if (text.empty()) {
        ShowMessage(Ru("Не построен маршрут"));
        return;
    }
    if (IsArrivalText(text)) {
        // Nothing to walk: no route on the plan, and why.
        host_.SetRouteDisplay(false, {});
        Redraw();
        ShowMessage(text);
        return;
    }
    // The window is minimised so the plan with the route is visible.
    FillMasWay(text);
    Minimise();
    Redraw();
}

// Puts the plan into tool mode 21; PlanRouteBranchExcluded then receives the clicked branch.
void TRouteWindows::ToolEditClick() {
    if (!form_ || !RoutesBuildable()) return;
    const TModGrid& g = form_->InfoWayPeople;
    const std::string& text = g.Cells(form_->RouteCol(), g.Row());
    if (text.empty() || IsArrivalText(text)) {
        Error("Невозможно редактировать маршрут. Нет маршрута.");
        return;
    }
    FillMasWay(text);
    Minimise();
    routeEdit_ = true;
    host_.SetToolMode(21);
    Redraw();
    ShowMessage(Ru("Выберите исключаемую ветвь"));
}

// Excludes the clicked branch and rebuilds the current route at once. On the miners' table
// ToolCreateClick moves to the second row of the pair, and that row's route is drawn.
bool TRouteWindows::PlanRouteBranchExcluded(int32_t number) {
    if (!routeEdit_ || !form_) return false;
    routeEdit_ = false;
    state_.Exclusions.ExcludeRouteBranch(number);
    host_.SetToolMode(1);
    ToolCreateClick();
    if (form_) {
        const TModGrid& g = form_->InfoWayPeople;
        FillMasWay(g.Cells(form_->RouteCol(), g.Row()));
        Redraw();
    }
    return true;
}

// Clears only ExcludedRouteBranches; SearchMineRoute clears ExcludedRouteBranches2 at the start of
// each search.
void TRouteWindows::ToolTrashClick() {
    state_.Exclusions.ExcludedRouteBranches.clear();
}

// Shows the PLA scheme as the host's checkbox says, then brings the window back.
void TRouteWindows::ToolWayOpenClick() {
    host_.SetPlaSchemeShown(host_.MsxPlaChecked());
    Redraw();
    Restore();
}

void TRouteWindows::ToolWayCloseClick() {
    // The window may stay (Cancel, or routes it could not store): so does
    // what it shows.
    if (form_ && !FormClose()) return;
    EndRouteDisplay();
    // The checkbox is set on before its value is applied, so the PLA scheme is shown again.
    host_.SetMsxPlaChecked(true);
    host_.SetPlaSchemeShown(host_.MsxPlaChecked());
    Redraw();
}

void TRouteWindows::EndRouteDisplay() {
    host_.SetRouteDisplay(false, {});
    RoutePickPending = 0;
    // The plan leaves the route-edit tool with the route it was editing.
    if (routeEdit_) host_.SetToolMode(1);
    routeEdit_ = false;
}

// The no-route text draws nothing. Other text is split at commas and pieces that are not numbers
// are skipped, so "3, x,7" draws branches 3 and 7.
void TRouteWindows::FillMasWay(const std::string& text) {
    std::vector<int32_t> branches;
    if (text != NoRouteText()) {
        const std::string t = Trim(text);
        size_t from = 0;
        while (true) {
            const size_t comma = t.find(',', from);
            const std::string piece =
                t.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            int number = 0;
            // A stored text is file content: a piece that is no number is
            // no branch.
            if (TryStrToInt(Trim(piece), number)) branches.push_back(number);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    // A route of no branches would blank the plan's PLA colours for nothing.
    host_.SetRouteDisplay(!branches.empty(), branches);
}

// Applies one renumbering to both stored tables, the open window and both exclusion lists, so
// routes keep naming the same branches under their new numbers.
void TRouteWindows::BranchesRenumbered(const std::map<int32_t, int32_t>& renumber) {
    if (renumber.empty()) return;
    // Start, target and route columns of each kind's table.
    auto follow = [&renumber](TModGrid& g, int kind, int offset) {
        // offset is 1 for the stored tables, whose column 0 holds the position, and 0 for the
        // window. The stored tables have no heading row, so their scan starts at row 0.
        const int start = kind == RouteFormPeople ? 0 : 1;
        const int target = kind == RouteFormPeople ? 3 : 2;
        const int route = kind == RouteFormPeople ? 6 : 5;
        // The window's first row is its headings.
        for (int r = offset == 0 ? 1 : 0; r <= std::max(g.RowCount() - 1, g.LastFilledRow()); ++r) {
            for (int c : {start, target})
                g.SetCells(c + offset, r, RenumberedBranchCell(g.Cells(c + offset, r), renumber));
            g.SetCells(route + offset, r,
                       RenumberedRouteText(g.Cells(route + offset, r), renumber));
        }
    };
    follow(tables_.TempTableM, RouteFormPeople, 1);
    follow(tables_.TempTableS, RouteFormSaver, 1);
    if (form_) {
        follow(form_->InfoWayPeople, form_->Kind(), 0);
        Refresh();
    }
    for (std::vector<int32_t>* list :
         {&state_.Exclusions.ExcludedRouteBranches, &state_.Exclusions.ExcludedRouteBranches2})
        for (int32_t& b : *list)
            if (const auto it = renumber.find(b); it != renumber.end()) b = it->second;
}

// Copies branch heights from the branch table into the calculation; CreateForm calls it for each
// new window.
void TRouteWindows::FormActivate() {
    RefreshBranchHeights(tables_.TablDan, calc_);
}

// Returns true when nothing needs asking or the user answers No. Yes returns the result of
// StoreRoutes, and Cancel returns false.
bool TRouteWindows::AskSaveRoutes() {
    if (!form_ || !form_->Modified) return true;
    const int answer = MessageBox(Ru("Сохранить изменения в файл?"), "", TMsgButtons::YesNoCancel,
                                  TMsgIcon::Question);
    if (answer == mrCancel) return false;
    // What was built belongs to the window's fire and goes under its
    // position, whatever the calculation holds now. Routes that could not be
    // stored stop the way out: "Нет" is the answer that leaves them.
    if (answer == mrYes) return StoreRoutes();
    return true;
}

// With ask false, unsaved routes are dropped without asking. The layout is stored from the live
// view before FreeForm releases it.
bool TRouteWindows::FormClose(bool ask) {
    if (!form_) return true;
    if (ask && !AskSaveRoutes()) return false;
    SetRouteToolState(3, false);
    // Only the kept exclusion list is cleared here; TaskChanged and DrawingClosed reset both
    // lists.
    state_.Exclusions.ExcludedRouteBranches.clear();
    state_.RouteKind = 0;
    // However the window goes, the plan leaves the route display: a route
    // display without its window would hide the PLA colours for nothing.
    EndRouteDisplay();
    if (form_->View) form_->View->StoreLayout();
    form_->WriteLayout();
    FreeForm();
    Redraw();
    return true;
}

// Closes the window without asking, so its unsaved routes are lost.
void TRouteWindows::DrawingClosed() {
    if (form_) FormClose(false);
    // A route of the drawing that goes: nothing of it is shown or avoided
    // on the next one.
    EndRouteDisplay();
    state_.Exclusions = {};
    SetRouteToolState(3, false);
}

// Needs a selected PLA entry and a current branch, although the branch values are not used. It
// tries each candidate from PlaDocumentNames in the PLA folder and opens the first that exists;
// the not-found message names the first candidate. It returns true once a file was found, even if
// it could not be opened.
bool TRouteWindows::BitBtnShowClick() {
    TListPlaModel& l = ListPla;
    int32_t number = 0, position = 0;
    std::string name;
    if (l.ItemIndex < 0 || static_cast<size_t>(l.ItemIndex) >= l.ListBoxPLA.size() ||
        !host_.CurrentBranch(number, name, position))
        return false;
    const std::string folder = host_.PlaFolder();
    const std::vector<std::string> names = PlaDocumentNames(l.ListBoxPLA[l.ItemIndex]);
    std::string path;
    for (const std::string& n : names)
        if (FileExists(folder + "/" + n)) {
            path = folder + "/" + n;
            break;
        }
    if (path.empty()) {
        ShowMessage(Ru("Файл ") + folder + "/" + names.front() +
                    Ru(" не найден. Проверьте путь и наличие файла. Проверьте соответствие "
                       "имени файла и вида аварии."));
        return false;
    }
    if (!OpenWithDefaultProgram(path))
        MessageBox(Ru("Проверьте наличие WinWord или файла ") + path, "", TMsgButtons::Ok,
                   TMsgIcon::Error);
    return true;
}

} // namespace arv::routes
