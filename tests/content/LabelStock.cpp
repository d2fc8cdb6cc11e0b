/*
 * Reads the measured stock tables and the build's own lists through one small tab-separated
 * reader, and works out which labels each paper must hold. Load keeps a fixed order: the stock
 * tables fill m_rows by id, then each line of paper-sources.tsv becomes a Paper that takes its
 * size and labels from the first row it names, and last come the reasons for the rows left out.
 * LabelsOf does the geometry from its arguments alone, so it can be applied to any other source
 * row of a paper as well.
 */
#include "LabelStock.h"

#include <cwchar>
#include <fstream>
#include <sstream>

#include "support/TestProcess.h"

namespace stock {
namespace {

// The position of a word is its kind number, so DISK is 2 and COVER is 10; a word put in the
// middle would renumber those after it.
const wchar_t* const kWords[12] = {L"NONE", L"BOOKLET", L"DISK", L"MINI_DISK", L"INLAY", L"WALLET_DISK",
                                   L"SPINE", L"COVER_OR_INSIDE", L"LIGHTSCRIBE_DISK", L"OTHER", L"COVER", L"INSIDE"};
// A jewel case's tray card keeps 138 mm of back between its two spine folds.
constexpr double kInlayBack = 138.0;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no part after a closing separator, so the empty last cell is added here:
    // "a,b," yields "a", "b" and "". Empty text yields no parts.
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

// Rows of a tab-separated file with a header line, as column -> text.
bool ReadTsv(const std::wstring& path, std::vector<std::map<std::string, std::wstring>>* rows)
{
    std::ifstream file(path.c_str());
    if (!file)
        return false;
    std::string line;
    std::vector<std::string> header;
    while (std::getline(file, line)) {
        // A carriage return left on the line would become part of the last column's name or cell.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells = Split(line, '\t');
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, std::wstring> row;
        // A line shorter than the header leaves its last columns out of the map, and Row::Text
        // then reads them as empty.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = qytest::FromUtf8(cells[i]);
        rows->push_back(row);
    }
    return !header.empty();
}

std::wstring MadeFolder() { return qytest::BuildFolder() + L"content-made\\"; }

} // namespace

const std::wstring& Row::Text(const char* column) const
{
    // Static, so that the reference returned for an absent column stays valid after the call.
    static const std::wstring none;
    auto found = fields.find(column);
    return found == fields.end() ? none : found->second;
}

// An absent or empty cell gives 0, which Label uses for a part it does not have.
double Row::Mm(const char* column) const { return _wtof(Text(column).c_str()); }

int KindOfWord(const std::wstring& word)
{
    for (int kind = 0; kind < 12; ++kind)
        if (word == kWords[kind])
            return kind;
    return -1;
}

bool LabelStock::Load(std::string* reason)
{
    for (const char* table : {"discs.tsv", "inserts.tsv"}) {
        std::vector<std::map<std::string, std::wstring>> rows;
        const std::wstring path = qytest::ToWindowsPath(std::string(QY_LABEL_STOCK_DIR) + "/" + table);
        if (!ReadTsv(path, &rows)) {
            *reason = qytest::ToUtf8(path) + " cannot be read";
            return false;
        }
        for (auto& fields : rows) {
            Row row;
            row.fields = fields;
            // Corners look like "10,12;110,12", which makes two positions; a piece without exactly
            // two numbers is passed over.
            for (const std::string& corner : Split(qytest::ToUtf8(row.Text("positions_mm")), ';')) {
                std::vector<std::string> xy = Split(corner, ',');
                if (xy.size() == 2)
                    row.positions.push_back({atof(xy[0].c_str()), atof(xy[1].c_str())});
            }
            m_rows[row.Text("id")] = row;
        }
    }
    std::vector<std::map<std::string, std::wstring>> made;
    if (!ReadTsv(MadeFolder() + L"paper-sources.tsv", &made)) {
        *reason = "content-made\\paper-sources.tsv cannot be read";
        return false;
    }
    for (auto& fields : made) {
        Paper paper;
        paper.name = fields["paper"];
        paper.kind = KindOfWord(fields["kind"]);
        paper.placement = fields["placement"];
        for (const std::string& id : Split(qytest::ToUtf8(fields["sources"]), ','))
            paper.sources.push_back(qytest::FromUtf8(id));
        // Only the first source decides the size and labels stored here; the others are kept by
        // id.
        const Row& first = m_rows[paper.sources.front()];
        paper.width = first.Mm("paper_w_mm");
        paper.height = first.Mm("paper_h_mm");
        paper.labels = LabelsOf(first, paper.kind, paper.placement);
        m_papers.push_back(paper);
    }
    std::vector<std::map<std::string, std::wstring>> out;
    if (!ReadTsv(MadeFolder() + L"left-out.tsv", &out)) {
        *reason = "content-made\\left-out.tsv cannot be read";
        return false;
    }
    for (auto& fields : out)
        m_leftOut[fields["id"]] = fields["reason"];
    return true;
}

std::vector<Label> LabelStock::LabelsOf(const Row& row, int kind, const std::wstring& placement)
{
    std::vector<Label> labels;
    const double od = row.Mm("outer_diameter_mm"), hole = row.Mm("hole_diameter_mm");
    const double w = row.Mm("label_w_mm"), h = row.Mm("label_h_mm");
    for (const auto& at : row.positions) {
        Label label = {kind, false, at.first, at.second, w, h, 0, {0, 0}, {0, 0}};
        if (placement == L"disc") {
            label = {kind, true, at.first, at.second, od, od, hole, {0, 0}, {0, 0}};
        } else if (placement == L"clipped-disc") {
            // The whole disc, cut straight to the card's width on both sides.
            const double bw = row.Mm("box_w_mm"), bh = row.Mm("box_h_mm");
            // The row's corner is that of the card, so the disc's outline starts further out. With
            // a disc of 80 and a card 60 wide, side is 10: the outline moves 10 to the left and
            // the cuts lie at 10 and 70.
            const double side = (od - bw) / 2;
            label = {kind, true, at.first - side, at.second - (od - bh) / 2, od, od, hole, {side, side + bw}, {0, 0}};
        } else if (placement == L"folded") {
            // Upper page the cover, lower page the inside.
            labels.push_back({kind, false, at.first, at.second, w, h / 2, 0, {0, 0}, {0, 0}});
            // The cover is already stored; the label itself becomes the lower half and is added by
            // the shared push_back below.
            label.top += h / 2;
            label.height = h / 2;
        } else if (placement != L"rectangle") {
            return {};
        }
        if (kind == 4 && row.Text("kind") != L"inlay-front") {
            // A card 151 mm wide folds at 6.5 and 144.5, leaving 138 between.
            label.folds[0] = (w - kInlayBack) / 2;
            label.folds[1] = w - label.folds[0];
        }
        labels.push_back(label);
    }
    return labels;
}

} // namespace stock
