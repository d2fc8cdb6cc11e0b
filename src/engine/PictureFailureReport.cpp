#include "engine/PictureFailureReport.h"

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"

namespace {

// Paths named in the message; the rest are counted.
constexpr size_t kPathsShown = 5;
// Room for the paths within the message box's text.
constexpr size_t kPathChars = 160;

thread_local CPictureFailureReport* g_current = nullptr;

std::wstring Quoted(const std::wstring& path)
{
    // A long path keeps its end, where the file name is.
    if (path.size() <= kPathChars)
        return L"\"" + path + L"\"";
    return L"\"..." + path.substr(path.size() - kPathChars) + L"\"";
}

} // namespace

CPictureFailureReport::CPictureFailureReport() : m_previous(g_current)
{
    g_current = this;
}

CPictureFailureReport::~CPictureFailureReport()
{
    g_current = m_previous;
    if (m_count == 0)
        return;
    // The composed text is shown as it stands, never used as a format.
    MessageBoxFormat(MB_ICONERROR, L"%s", {Text()});
}

std::wstring CPictureFailureReport::SingleText(const std::wstring& path)
{
    return LoadStringFromResource(kPictureLoadFailedMessage) + L"\"" + path + L"\"";
}

void CPictureFailureReport::Add(const wchar_t* path)
{
    const std::wstring text = path ? path : L"";
    if (!g_current) {
        MessageBoxFormat(MB_ICONERROR, L"%s", {SingleText(text)});
        return;
    }
    if (g_current->m_first.size() < kPathsShown)
        g_current->m_first.push_back(text);
    ++g_current->m_count;
}

std::wstring CPictureFailureReport::Text() const
{
    if (m_count == 0)
        return std::wstring();
    if (m_count == 1 && !m_first.empty())
        return SingleText(m_first.front());
    std::wstring text =
        FormatMessageText(LoadStringFromResource(kPicturesLoadFailedMessage).c_str(), {static_cast<int>(m_count)});
    for (const std::wstring& path : m_first)
        text += L"\r\n" + Quoted(path);
    if (m_count > m_first.size())
        text += L"\r\n" + FormatMessageText(LoadStringFromResource(kMorePicturesFailedMessage).c_str(),
                                            {static_cast<int>(m_count - m_first.size())});
    return text;
}
