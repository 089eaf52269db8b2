/*
 * Reads an Office package back into plain structs so tests can check what a writer produced. Each
 * reader uses Part to pull named XML parts out of the zip. If a required part is missing, it
 * returns early without setting Ok; otherwise it walks the parsed nodes into the result and sets
 * Ok last. ReadDocx records body blocks in document order, as 'p' or 't' in Order, with text,
 * alignment, bold and size, plus the page setup from the section properties. ReadXlsx resolves
 * shared strings and each cell's style index into border and alignment values, and keys cells by
 * (row, column) for TXlsxRead::At.
 */
#include "OfficeReadBack.h"

#include "platform/ClassicLocale.h"
#include "platform/office/ZipPackage.h"

#include <cstdlib>

namespace arv::test {

namespace {

// Returns null when the part cannot be read, otherwise whatever ParseXml yields, so callers test
// the pointer in both cases.
std::unique_ptr<TXmlNode> Part(const std::string& file, const std::string& part) {
    std::string bytes;
    if (!ReadZipPart(file, part, bytes)) return nullptr;
    return ParseXml(bytes);
}

// Concatenates the children of every w:r, turning w:tab into '\t' and w:br into '\n', so a run of
// "a", a tab and "b" reads as "a\tb"; other run children add nothing.
std::string RunsText(const TXmlNode& p) {
    std::string text;
    for (const TXmlNode* r : p.Find("w:r"))
        for (const auto& c : r->Children) {
            if (c->Name == "w:t") text += c->Text;
            if (c->Name == "w:tab") text += '\t';
            if (c->Name == "w:br") text += '\n';
        }
    return text;
}

// An empty string stands both for a missing w:pPr and for a missing w:jc.
std::string Jc(const TXmlNode& p) {
    if (const TXmlNode* ppr = p.First("w:pPr"))
        if (const TXmlNode* jc = ppr->First("w:jc")) return jc->Attr("w:val");
    return "";
}

// Only the presence of w:b is checked, so a w:b whose w:val switches bold off still counts as
// bold.
bool AnyBold(const TXmlNode& p) {
    for (const TXmlNode* r : p.Find("w:r"))
        if (const TXmlNode* rpr = r->First("w:rPr"))
            if (rpr->First("w:b")) return true;
    return false;
}

// Takes the w:sz of the first run that has one; 0 means no run carries a size, and atoi also gives
// 0 for a non-numeric value.
int RunSize(const TXmlNode& p) {
    for (const TXmlNode* r : p.Find("w:r"))
        if (const TXmlNode* rpr = r->First("w:rPr"))
            if (const TXmlNode* sz = rpr->First("w:sz"))
                return std::atoi(sz->Attr("w:val").c_str());
    return 0;
}

// "AB12" as (12, 28).
std::pair<int, int> CellRef(const std::string& ref) {
    // Leading capitals are read as bijective base 26, so for "AB" col becomes 1, then 1*26+2 = 28;
    // the rest goes to atoi as the row, and a lowercase letter ends the column part.
    int col = 0;
    size_t i = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') col = col * 26 + (ref[i++] - 'A' + 1);
    return {std::atoi(ref.c_str() + i), col};
}

} // namespace

TDocxRead ReadDocx(const std::string& fileName) {
    TDocxRead out;
    // Part names are filled in before any check, so they are returned even when the document
    // cannot be read.
    out.Parts = ZipPartNames(fileName);
    auto doc = Part(fileName, "word/document.xml");
    auto styles = Part(fileName, "word/styles.xml");
    // Both the document and the styles are required; without either, the result keeps only Parts.
    if (!doc || !styles) return out;
    const TXmlNode* body = doc->First("w:body");
    if (!body) return out;
    // Only direct children of w:body are visited, so paragraphs inside table cells appear in
    // Tables and not in Paragraphs.
    for (const auto& block : body->Children) {
        if (block->Name == "w:p") {
            out.Order += 'p';
            out.Paragraphs.push_back(
                {RunsText(*block), Jc(*block), AnyBold(*block), RunSize(*block)});
        } else if (block->Name == "w:tbl") {
            out.Order += 't';
            TDocxTableRead t;
            if (const TXmlNode* grid = block->First("w:tblGrid"))
                for (const TXmlNode* g : grid->All("w:gridCol"))
                    t.GridTwips.push_back(std::atoi(g->Attr("w:w").c_str()));
            // mar is reused to step from w:tblPr to w:tblCellMar to w:left; only the left cell
            // margin is read.
            if (const TXmlNode* mar = block->First("w:tblPr"))
                if ((mar = mar->First("w:tblCellMar")) && (mar = mar->First("w:left")))
                    t.CellMarginTwips = std::atoi(mar->Attr("w:w").c_str());
            for (const TXmlNode* tr : block->All("w:tr")) {
                std::vector<TDocxCellRead> row;
                for (const TXmlNode* tc : tr->All("w:tc")) {
                    // Only a cell's first paragraph is read, and a cell without one gets a default
                    // TDocxCellRead.
                    const TXmlNode* p = tc->First("w:p");
                    row.push_back(p ? TDocxCellRead{RunsText(*p), AnyBold(*p), Jc(*p), RunSize(*p)}
                                    : TDocxCellRead{});
                }
                t.Rows.push_back(std::move(row));
            }
            out.Tables.push_back(std::move(t));
        } else if (block->Name == "w:sectPr") {
            // Missing attributes read as 0 through atoi, and a missing orientation reads as an
            // empty string.
            if (const TXmlNode* sz = block->First("w:pgSz")) {
                out.PageW = std::atoi(sz->Attr("w:w").c_str());
                out.PageH = std::atoi(sz->Attr("w:h").c_str());
                out.Orient = sz->Attr("w:orient");
            }
            if (const TXmlNode* mar = block->First("w:pgMar")) {
                out.MarginLeft = std::atoi(mar->Attr("w:left").c_str());
                out.MarginRight = std::atoi(mar->Attr("w:right").c_str());
            }
        }
    }
    // The first w:sz anywhere in styles.xml is taken as the default size; if there is none, the
    // field keeps its initial value.
    for (const TXmlNode* sz : styles->Find("w:sz")) {
        out.DefaultSizeHalfPoints = std::atoi(sz->Attr("w:val").c_str());
        break;
    }
    out.Ok = true;
    return out;
}

// Returns null for any position the sheet did not list.
const TXlsxCellRead* TXlsxRead::At(int row, int col) const {
    auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
}

TXlsxRead ReadXlsx(const std::string& fileName) {
    TClassicNumbers classic; // the file's numbers have points: "28,3" reads as 28
    TXlsxRead out;
    auto workbook = Part(fileName, "xl/workbook.xml");
    auto sheet = Part(fileName, "xl/worksheets/sheet1.xml");
    auto styles = Part(fileName, "xl/styles.xml");
    // The shared strings part is optional; without it every shared-string index is out of range,
    // and those cells keep empty text.
    if (!workbook || !sheet || !styles) return out;
    auto shared = Part(fileName, "xl/sharedStrings.xml");
    std::vector<std::string> strings;
    if (shared)
        for (const TXmlNode* si : shared->All("si")) strings.push_back(si->AllText());

    // When several sheet elements exist, the last one's name is kept.
    for (const TXmlNode* s : workbook->Find("sheet")) out.SheetName = s->Attr("name");
    for (const TXmlNode* d : workbook->Find("definedName"))
        if (d->Attr("name") == "_xlnm.Print_Titles") out.PrintTitles = d->Text;

    // One entry per border element, in file order, so a cell's borderId indexes it directly; a
    // missing side gives an empty style.
    struct TBorder {
        std::string l, t, r, b;
    };
    std::vector<TBorder> borders;
    if (const TXmlNode* bs = styles->First("borders"))
        for (const TXmlNode* b : bs->All("border")) {
            auto side = [&](const char* n) {
                const TXmlNode* e = b->First(n);
                return e ? e->Attr("style") : std::string();
            };
            borders.push_back({side("left"), side("top"), side("right"), side("bottom")});
        }
    std::vector<const TXmlNode*> xfs;
    if (const TXmlNode* cx = styles->First("cellXfs")) xfs = cx->All("xf");

    // Each col element covers min through max inclusive; for example min 2, max 4 and width 10 set
    // columns 2, 3 and 4 to 10.
    for (const TXmlNode* col : sheet->Find("col")) {
        const int min = std::atoi(col->Attr("min").c_str()),
                  max = std::atoi(col->Attr("max").c_str());
        for (int c = min; c <= max; ++c)
            out.ColumnWidths[c] = std::atof(col->Attr("width").c_str());
    }
    for (const TXmlNode* row : sheet->Find("row")) {
        // Only rows with an explicit ht get an entry, keyed by their r number.
        if (!row->Attr("ht").empty())
            out.RowHeights[std::atoi(row->Attr("r").c_str())] = std::atof(row->Attr("ht").c_str());
        for (const TXmlNode* c : row->All("c")) {
            TXlsxCellRead cell;
            const TXmlNode* v = c->First("v");
            // With t="s", the value is an index into the shared strings. inlineStr takes all text
            // under the cell. Any other cell with a v is read as a number, and a cell with neither
            // stays empty and non-numeric.
            if (c->Attr("t") == "s" && v) {
                size_t k = static_cast<size_t>(std::atoi(v->Text.c_str()));
                if (k < strings.size()) cell.Text = strings[k];
            } else if (c->Attr("t") == "inlineStr") {
                cell.Text = c->AllText();
            } else if (v) {
                cell.IsNumber = true;
                cell.Number = std::atof(v->Text.c_str());
            }
            // A missing s attribute reads as 0, so such a cell takes the first cellXfs entry.
            const size_t s = static_cast<size_t>(std::atoi(c->Attr("s").c_str()));
            if (s < xfs.size()) {
                const size_t b = static_cast<size_t>(std::atoi(xfs[s]->Attr("borderId").c_str()));
                if (b < borders.size()) {
                    cell.Left = borders[b].l;
                    cell.Top = borders[b].t;
                    cell.Right = borders[b].r;
                    cell.Bottom = borders[b].b;
                }
                if (const TXmlNode* a = xfs[s]->First("alignment")) {
                    cell.HAlign = a->Attr("horizontal");
                    cell.VAlign = a->Attr("vertical");
                    cell.Wrap = a->Attr("wrapText") == "1";
                }
            }
            // Cells are keyed by CellRef's (row, column); if a reference repeats, the later cell
            // replaces the earlier one.
            out.Cells[CellRef(c->Attr("r"))] = cell;
        }
    }
    out.Ok = true;
    return out;
}

} // namespace arv::test
