// Program entry: the application object runs start-up, the message loop and shutdown.
#include <windows.h>

#include "shell/QuilloryApp.h"

namespace {

CQuilloryApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show)
{
    return RunApplication(instance, show);
}
