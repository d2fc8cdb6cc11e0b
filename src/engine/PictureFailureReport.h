// Pictures of a layout that cannot be loaded while it is read are told once, when the reading
// ends: one message naming how many and the first few, not one box each.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// "%d pictures could not be loaded ...", followed by the first paths, and "... and %d more".
constexpr UINT kPicturesLoadFailedMessage = 31256;
constexpr UINT kMorePicturesFailedMessage = 31257;

class CPictureFailureReport {
public:
    // While it lives it collects the failures of this thread.
    CPictureFailureReport();
    // Shows the message when pictures failed (the single-picture message for one).
    ~CPictureFailureReport();
    CPictureFailureReport(const CPictureFailureReport&) = delete;
    CPictureFailureReport& operator=(const CPictureFailureReport&) = delete;

    // A picture that could not be loaded: into the report that is collecting, or else shown at
    // once in the message of its own.
    static void Add(const wchar_t* path);

    size_t Count() const { return m_count; }
    // The message as it will be shown; empty when nothing failed.
    std::wstring Text() const;
    // Nothing is shown (the reading failed as a whole).
    void Discard() { m_count = 0; }

private:
    static std::wstring SingleText(const std::wstring& path);

    std::vector<std::wstring> m_first;
    size_t m_count = 0;
    CPictureFailureReport* m_previous;
};
