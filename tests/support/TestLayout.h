// Label layouts made for tests the way a design load makes them.
#pragma once
#include <windows.h>

#include <string>

class CLabelLayout;

namespace qytest {

// Page size and canvas of the kind on a screen context; a failure fails the current test.
void CreateLayoutCanvas(CLabelLayout& layout, int kind);
// A small 16 x 8 BMP picture for picture items.
void WriteTestPicture(const std::wstring& path);

} // namespace qytest
