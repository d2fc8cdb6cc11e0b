/*
 * Checks message texts from formatting, through loading from resources, to the box on the screen.
 * The formatting tests pair a format with typed arguments and the expected text, including
 * mismatched and missing arguments. The resource module and the box caption are kept between
 * calls, so the tests set what they rely on and put it back afterwards. A message box blocks the
 * thread that shows it, so a second thread finds it, records its text and presses a button.
 */
#include "base/SystemHelpers.h"

#include <gtest/gtest.h>

#include <thread>

#include "SystemTestIds.h"
#include "support/TestProcess.h"

TEST(MessageFormat, ConvertsLikePrintf)
{
    // A star takes its value from the arguments: {4, 7} gives "   7", {3, 1} gives "1  " and {2,
    // "xyz"} gives "xy". The sign counts towards the width, so -42 with %05d is "-0042". 1.005 is
    // stored slightly below its decimal value and therefore rounds to 1.00. %S takes wide text
    // here, just as %s does.
    struct Case { const wchar_t* format; std::initializer_list<MessageArg> args; const wchar_t* expected; } cases[] = {
        {L"Cannot open \"%s\"", {L"C:\\a b.qyp"}, L"Cannot open \"C:\\a b.qyp\""},
        {L"%d|%i|%u", {-5, 7, 4000000000u}, L"-5|7|4000000000"},
        {L"%5d|%-5d|%05d|%+d|% d", {42, 42, -42, 3, 3}, L"   42|42   |-0042|+3| 3"},
        {L"%x|%X|%#x|%o", {255, 255, 255, 8}, L"ff|FF|0xff|10"},
        {L"#0x%.8X", {0xA0AA0001ul}, L"#0xA0AA0001"},
        {L"%X|%u", {-1, -1}, L"FFFFFFFF|4294967295"}, // 32-bit like printf
        {L"%I64d|%lld", {-9000000000LL, 9000000000ULL}, L"-9000000000|9000000000"},
        {L"%c%c", {L'O', 'k'}, L"Ok"},
        {L"[%.3s][%6s][%-4s]", {L"abcdef", L"ab", L"x"}, L"[abc][    ab][x   ]"},
        {L"%ls and %S", {L"wide", L"also"}, L"wide and also"},
        {L"%*d|%-*d|%.*s", {4, 7, 3, 1, 2, L"xyz"}, L"   7|1  |xy"},
        {L"%.2f|%f|%g", {1.005, 1.5, 0.25}, L"1.00|1.500000|0.25"},
        {L"100%% %s", {L"done"}, L"100% done"},
        {L"%ld items", {12l}, L"12 items"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.expected), FormatMessageText(c.format, c.args)) << qytest::ToUtf8(c.format);
}

TEST(MessageFormat, ReadsOnlyTheArgumentsPassed)
{
    // The argument's own type decides how it is written, not the letter in the format. Once the
    // arguments run out, the remaining conversions stay as written: one argument for "%s and %s
    // and %d" gives "one and %s and %d".
    struct Case { const wchar_t* format; std::initializer_list<MessageArg> args; const wchar_t* expected; } cases[] = {
        {L"Cannot open %s", {}, L"Cannot open %s"},
        {L"%s and %s and %d", {L"one"}, L"one and %s and %d"},
        {L"%*d", {}, L"%*d"},
        {L"%d", {L"text"}, L"text"},    // a text for a number is the text, never read as one
        {L"%s", {31230}, L"31230"},      // a number for a text is written as a number
        {L"%c", {L"Q"}, L"Q"},
        {L"%y %", {1}, L"%y %"},         // not conversions: kept as written
        {L"%d %d", {1, 2, 3}, L"1 2"},   // arguments left over are ignored
        {L"", {1}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.expected), FormatMessageText(c.format, c.args)) << qytest::ToUtf8(c.format);
    // A null format gives an empty text.
    EXPECT_EQ(L"", FormatMessageText(nullptr, {1}));
}

TEST(MessageStrings, ComeFromTheCurrentResourceModule)
{
    // Null selects the program's own module.
    SetResourceModule(nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), GetResourceModule());
    EXPECT_EQ(L"From the program", LoadStringFromResource(IDS_TEST_PLAIN));
    EXPECT_EQ(L"", LoadStringFromResource(IDS_TEST_MISSING));

    // Loaded as a data file, the library supplies its resources without its code being run.
    HMODULE library = LoadLibraryExW((qytest::ProgramFolder() + L"QyTestStrings.dll").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, library);
    SetResourceModule(library);
    EXPECT_EQ(L"From the library", LoadStringFromResource(IDS_TEST_PLAIN));
    // The program has this text, as the message box test shows, so an empty result means that a
    // lookup does not fall back to it.
    EXPECT_EQ(L"", LoadStringFromResource(IDS_TEST_FILE_ERROR)); // not in the library
    // Reset before FreeLibrary, so that no later lookup uses the freed module.
    SetResourceModule(nullptr);
    EXPECT_EQ(L"From the program", LoadStringFromResource(IDS_TEST_PLAIN));
    FreeLibrary(library);
}

namespace {

// Filled by the answering thread and read by the test after join(), which orders the two; it has
// to outlive that thread.
struct SeenBox {
    std::wstring text;
    bool found = false;
};

// Answers the next message box with this caption as a user would, and records its text.
std::thread AnswerBox(const std::wstring& caption, int button, SeenBox& seen)
{
    return std::thread([caption, button, &seen] {
        qytest::WindowQuery query;
        query.title = caption;
        query.className = L"#32770";
        // Limits the search to this process, so a dialog of another program is not answered by
        // mistake.
        query.processId = GetCurrentProcessId();
        HWND box = qytest::WaitForWindow(query, 10000);
        if (!box)
            return;
        seen.found = true;
        // Larger than the longest text a box may show, so a cut seen by the test was not made by
        // this buffer.
        wchar_t text[2048] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 2048); // the message box's text static
        seen.text = text;
        // Sends what a click on the button would send. The text is read before this, since the box
        // closes afterwards.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

} // namespace

TEST(MessageBoxes, ShowTheFormattedResourceTextAndReturnTheButton)
{
    const std::wstring caption = L"Quillory test " + std::to_wstring(GetCurrentProcessId());
    SetMessageBoxCaption(caption.c_str());
    SetResourceModule(nullptr);

    SeenBox seen;
    // The thread must be running before the box opens, because the next call does not return until
    // a button is pressed.
    std::thread answer = AnswerBox(caption, IDNO, seen);
    const int result = MessageBoxFromId(MB_YESNO | MB_ICONQUESTION, IDS_TEST_FILE_ERROR, {L"C:\\p\\a.png", 3});
    answer.join();
    EXPECT_TRUE(seen.found);
    EXPECT_EQ(IDNO, result);
    EXPECT_EQ(L"The picture cannot be loaded: C:\\p\\a.png (3)", seen.text);

    // The usual file error: a text, then the path in quotes; no more than 1023 characters.
    SeenBox seenLong;
    // Assigning to a std::thread that is still joinable ends the program; the join above makes
    // this reuse possible.
    answer = AnswerBox(caption, IDOK, seenLong);
    const std::wstring longPath(2000, L'p');
    const int okResult = MessageBoxFormat(MB_OK, L"Cannot write \"%s\"", {longPath});
    answer.join();
    EXPECT_EQ(IDOK, okResult);
    ASSERT_TRUE(seenLong.found);
    EXPECT_EQ(kMessageChars, seenLong.text.size());
    // The opening words and the quote take 14 characters, so the path starts right after them and
    // the cut falls at its end.
    EXPECT_EQ(L"Cannot write \"ppp", seenLong.text.substr(0, 17));
    SetMessageBoxCaption(L"Quillory");
}
