// The measured label stock (discs.tsv, inserts.tsv) and what the shipped papers made from it must
// hold, worked out here from the rows themselves, apart from the build's generator: it only says
// which rows each paper stands for and how their labels follow from them (paper-sources.tsv).
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace stock {

// One row of a stock table, fields by their column names.
struct Row {
    std::map<std::string, std::wstring> fields;
    std::vector<std::pair<double, double>> positions; // top-left corners, millimetres

    const std::wstring& Text(const char* column) const;
    double Mm(const char* column) const;
};

// One label of a paper, millimetres on the sheet; 0 for a part the label does not have.
struct Label {
    int kind;       // paper label kind
    bool disc;
    double left, top, width, height;
    double hole;    // diameter, centred
    double cuts[2]; // offsets from the outline's left
    double folds[2];
};

struct Paper {
    std::wstring name;
    int kind;               // paper label kind of its index
    std::wstring placement; // disc, clipped-disc, rectangle, folded
    std::vector<std::wstring> sources;
    double width, height;   // the sheet, millimetres
    std::vector<Label> labels;
};

class LabelStock {
public:
    // Reads both tables and the build's paper-sources.tsv; false (with the reason) when one of
    // them cannot be read.
    bool Load(std::string* reason);

    const std::map<std::wstring, Row>& Rows() const { return m_rows; }
    const std::vector<Paper>& Papers() const { return m_papers; }
    // The ids and reasons of the rows the build left out (left-out.tsv).
    const std::map<std::wstring, std::wstring>& LeftOut() const { return m_leftOut; }
    // The labels a paper must hold by one of its source rows; empty when the placement is unknown.
    static std::vector<Label> LabelsOf(const Row& row, int kind, const std::wstring& placement);

private:
    std::map<std::wstring, Row> m_rows;
    std::vector<Paper> m_papers;
    std::map<std::wstring, std::wstring> m_leftOut;
};

int KindOfWord(const std::wstring& word);

} // namespace stock
