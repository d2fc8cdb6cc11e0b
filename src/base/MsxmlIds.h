// MSXML class and interface ids that MinGW's import libraries lack (msxml2.h declares them, but
// nothing defines them). The one place they are defined.
#pragma once
#include <windows.h>

#include <msxml2.h>

// "Msxml2.DOMDocument": the version-independent DOM document.
extern const CLSID kClsidDomDocument;
extern const CLSID kClsidDomDocument30;
extern const CLSID kClsidDomDocument60;
extern const IID kIidXmlDomDocument2;
