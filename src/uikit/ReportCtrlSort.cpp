// Sorting of the report list: hexadecimal, decimal (with an optional percent sign), date and text
// values, in segments between separator rows.
#include "uikit/ReportCtrl.h"

#include <cwchar>

BOOL ParsePercentNumber(const wchar_t* text, double* value);

namespace {

bool ParseWholeHex(const wchar_t* text, unsigned long* value)
{
    if (!text || !*text)
        return false;
    wchar_t* end = nullptr;
    *value = wcstoul(text, &end, 16);
    return end != text && *end == L'\0';
}

bool ParseDate(const wchar_t* text, DATE* date)
{
    if (!text || !*text)
        return false;
    return SUCCEEDED(VarDateFromStr(const_cast<LPOLESTR>(text), LANG_USER_DEFAULT, 0, date));
}

template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CReportCtrl::CompareCellTexts(const wchar_t* a, const wchar_t* b)
{
    a = a ? a : L"";
    b = b ? b : L"";
    unsigned long hexA = 0, hexB = 0;
    if (ParseWholeHex(a, &hexA) && ParseWholeHex(b, &hexB))
        return Order(hexA, hexB);
    double numA = 0, numB = 0;
    if (ParsePercentNumber(a, &numA) && ParsePercentNumber(b, &numB))
        return Order(numA, numB);
    DATE dateA = 0, dateB = 0;
    if (ParseDate(a, &dateA) && ParseDate(b, &dateB))
        return Order(dateA, dateB);
    const int c = wcscmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CReportCtrl::CompareKeys(const std::wstring& a, const std::wstring& b) const
{
    const int c = CompareCellTexts(a.c_str(), b.c_str());
    return m_bSortAscending ? c : -c;
}

// Hoare partition around the middle element; recursion on the left part, a loop on the right.
void CReportCtrl::QuickSort(std::vector<int>& order, const std::vector<std::wstring>& keys, int low, int high) const
{
    while (low < high) {
        const std::wstring pivot = keys[static_cast<size_t>(order[static_cast<size_t>(low + (high - low) / 2)])];
        int i = low;
        int j = high;
        while (i <= j) {
            // Bounded: texts of mixed kinds need not compare consistently.
            while (i < high && CompareKeys(keys[static_cast<size_t>(order[static_cast<size_t>(i)])], pivot) < 0)
                ++i;
            while (j > low && CompareKeys(keys[static_cast<size_t>(order[static_cast<size_t>(j)])], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        }
        if (low < j)
            QuickSort(order, keys, low, j);
        low = i;
    }
}

void CReportCtrl::SortSegment(int first, int last)
{
    if (last <= first)
        return;
    const int count = last - first + 1;
    // keys indexed by position in the segment
    std::vector<std::wstring> keys;
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        keys.push_back(GetItemText(first + i, m_nSortCol));
        order.push_back(i);
    }
    QuickSort(order, keys, 0, count - 1);
    std::vector<ReportRowSnapshot> snaps;
    snaps.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        snaps.push_back(TakeSnapshot(first + order[static_cast<size_t>(i)]));
    for (int i = 0; i < count; ++i)
        RestoreSnapshot(first + i, snaps[static_cast<size_t>(i)]);
}

void CReportCtrl::SortItems(int column, BOOL ascending)
{
    EndEdit(TRUE);
    if (column < 0 || column >= GetColumnCount() || !IsSortable())
        return;
    m_nSortCol = column;
    m_bSortAscending = ascending;
    const int count = GetItemCount();
    int start = 0;
    if (m_pszSeparator) {
        for (int row = 0; row < count; ++row) {
            if (GetItemText(row, column) == m_pszSeparator) {
                SortSegment(start, row - 1);
                start = row + 1;
            }
        }
    }
    SortSegment(start, count - 1);
    Invalidate();
    NotifyParent(WM_RC_SORTED, static_cast<WPARAM>(column), static_cast<LPARAM>(ascending));
}
