// The update checker with its parser library, against a local update service.
#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "UpdateTestSupport.h"
#include "base/SystemHelpers.h"
#include "shell/UpgradeChecker.h"

std::wstring updtest::ProgramFolder()
{
    return GetModuleFolder(nullptr);
}

namespace {

using namespace updtest;

const char kOwnParams[] = "Product=Quillory&Version=2.5.0&DisplayBuildNumber=0&Channel=Retail&VersionType=Full"
                          "&Language=ENU&CustomerNO=V01&SR=SR 1&Device=LS";

class UpgradeCheckerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        SetServiceUrl(m_server.BaseUrl() + L"/ulvane/query");
        SetUserString(kProductKey, L"UpgradeParams", std::wstring(kOwnParams, kOwnParams + sizeof(kOwnParams) - 1));
    }
    void TearDown() override
    {
        m_server.Stop();
        DeleteUserValue(kUlvaneKey, L"ServiceUrl");
        DeleteUserValue(kProductKey, L"UpgradeParams");
    }
    static void SetServiceUrl(const std::wstring& url) { SetUserString(kUlvaneKey, L"ServiceUrl", url); }

    // Loads the library and waits until the promotion texts have been answered.
    static void LoadAndWait(CUpgradeChecker& checker)
    {
        ASSERT_EQ(checker.LoadParser(ProgramFolder()), S_OK);
        checker.GetInfo(L"PromotionBanner");
    }

    LocalHttpServer m_server;
};

TEST(CompareDottedVersionsTest, PartsAreComparedAsNumbers)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        BOOL higher;
    } cases[] = {
        {L"2.5.0", L"2.10.0", TRUE}, {L"2.5", L"2.5.0", FALSE},   {L"2.5.0", L"2.5.0", FALSE},
        {L"2.6.0", L"2.5.9", FALSE}, {L"2.5.0", L"2.5.1", TRUE},  {L"0.00.0000", L"2.4.0", TRUE},
        {L"2.5.9", L"3", TRUE},      {L"2.x.1", L"2.0.2", TRUE},  {L"2.5.1.7", L"2.5.1.9", FALSE},
        {L"", L"", FALSE},           {L"1.2.3", L"1.2.10b", TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDottedVersions(c.a, c.b), c.higher) << testing::PrintToString(std::wstring(c.a)) << " vs "
                                                              << testing::PrintToString(std::wstring(c.b));
}

TEST(ParseKeyValuesTest, WholeKeysUpToTheNextAmpersand)
{
    const std::wstring text = L"CSR=9&Version=2.5.0&SR=SR 1&Empty=&Last=x";
    std::wstring v = L"default";
    EXPECT_TRUE(CUpgradeChecker::ParseKeyValues(text, L"SR=", v));
    EXPECT_EQ(v, L"SR 1");
    EXPECT_TRUE(CUpgradeChecker::ParseKeyValues(text, L"Version=", v));
    EXPECT_EQ(v, L"2.5.0");
    EXPECT_TRUE(CUpgradeChecker::ParseKeyValues(text, L"Empty=", v));
    EXPECT_EQ(v, L"");
    EXPECT_TRUE(CUpgradeChecker::ParseKeyValues(text, L"Last=", v));
    EXPECT_EQ(v, L"x");
    v = L"0.00.0000";
    EXPECT_FALSE(CUpgradeChecker::ParseKeyValues(text, L"Device=", v));
    EXPECT_EQ(v, L"0.00.0000");
}

TEST(IsWebAddressTest, OnlyWebAddressesWithAHost)
{
    struct Case {
        const wchar_t* text;
        BOOL web;
    } cases[] = {
        {L"http://update.vantorel.com/q/setup.html", TRUE},
        {L"HTTPS://update.vantorel.com", TRUE},
        {L"C:\\Windows\\System32\\calc.exe", FALSE},
        {L"file:///C:/Windows/System32/calc.exe", FALSE},
        {L"\\\\server\\share\\setup.exe", FALSE},
        {L"setup.exe", FALSE},
        {L"javascript:alert(1)", FALSE},
        {L"http://", FALSE},
        {L"http:///etc", FALSE},
        {L"http://host/a b.exe", FALSE},
        {L"http://host\\..\\x", FALSE},
        {L"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.web) << testing::PrintToString(std::wstring(c.text));
}

TEST_F(UpgradeCheckerTest, NewerVersionOfferedWithPatchAndPromotions)
{
    m_server.SetReply(200, "ULVANE/1\n"
                           "[3000]\n3001=Full\n3002=2.5.1\n3008=http://dl.example.com/251.html\n"
                           "[3000]\n3001=Full\n3002=2.6.0\n3008=http://dl.example.com/260.html\n"
                           "[3000]\n3001=Full\n3002=2.5.9\n3008=http://dl.example.com/259.html\n"
                           "[2000]\n2002=2.5.0\n2008=http://dl.example.com/p250.html\n"
                           "[2000]\n2002=2.5.3\n2008=http://dl.example.com/p253.html\n"
                           "[5000]\n5001=RunText\n5007=http://promo.example.com/run1\n"
                           "[5000]\n5001=Banner\n5007=http://promo.example.com/banner\n"
                           "[5000]\n5001=RunText\n5007=http://promo.example.com/run2\n"
                           "[5000]\n5001=Other\n5007=http://promo.example.com/other\n");
    CUpgradeChecker checker;
    LoadAndWait(checker);
    EXPECT_TRUE(checker.IsConnected());
    EXPECT_TRUE(checker.IsQueryDone());
    EXPECT_EQ(checker.GetInfo(L"Upgrade"), L"http://dl.example.com/260.html");
    EXPECT_EQ(checker.GetUpgradeInfo(), L"http://dl.example.com/260.html");
    EXPECT_EQ(checker.GetInfo(L"Patch"), L"http://dl.example.com/p253.html");
    EXPECT_EQ(checker.GetInfo(L"PromotionRunText"), L"http://promo.example.com/run2");
    EXPECT_EQ(checker.GetInfo(L"PromotionBanner"), L"http://promo.example.com/banner");
    EXPECT_EQ(checker.GetInfo(L"Plugin"), L"");
    EXPECT_EQ(checker.GetInfo(L"Anything"), L"");

    // One probe, one query carrying the installation's parameters in their order.
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("probe=1"), std::string::npos);
    EXPECT_NE(requests[1].find("GET /ulvane/query?PRODUCTNAME=Quillory&PRODUCTVERSION=2.5.0&MAJORVER=2&MINORVER=5"
                               "&VERSIONTYPE=Full&CHANNEL=Retail&VENDORNAME=V01&LANGUAGE=ENU&BUILDNO=0&SR=SR%201"
                               "&DEVICE=LS "),
              std::string::npos)
        << requests[1];
}

TEST_F(UpgradeCheckerTest, AlwaysUpgradeWinsOverNewerOrdinaryEntries)
{
    m_server.SetReply(200, "ULVANE/1\n"
                           "[3000]\n3001=AlwaysUpgrade\n3002=2.4.0\n3008=http://dl.example.com/always240\n"
                           "[3000]\n3001=Full\n3002=2.5.1\n3008=http://dl.example.com/251\n"
                           "[3000]\n3001=Full\n3002=2.6.0\n3008=http://dl.example.com/260\n");
    CUpgradeChecker checker;
    LoadAndWait(checker);
    EXPECT_EQ(checker.GetUpgradeInfo(), L"http://dl.example.com/always240");
}

TEST_F(UpgradeCheckerTest, NothingNewerLeavesUpgradeAndPatchEmpty)
{
    m_server.SetReply(200, "ULVANE/1\n# nothing for this version\n"
                           "[3000]\n3001=Full\n3002=2.5.0\n3008=http://dl.example.com/250\n"
                           "[3000]\n3001=Full\n3002=2.4.9\n3008=http://dl.example.com/249\n"
                           "[2000]\n2002=2.5.0\n2008=http://dl.example.com/p250\n"
                           "[2000]\n2002=1.0\n2008=http://dl.example.com/p10\n");
    CUpgradeChecker checker;
    LoadAndWait(checker);
    EXPECT_TRUE(checker.IsQueryDone());
    EXPECT_EQ(checker.GetUpgradeInfo(), L"");
    EXPECT_EQ(checker.GetPatchInfo(), L"");
    EXPECT_EQ(checker.GetInfo(L"PromotionBanner"), L"");
}

TEST_F(UpgradeCheckerTest, LinksThatWouldRunAProgramAreNeverOffered)
{
    // The shell opens the upgrade link: a path to a program or a file URL would run it unchecked.
    m_server.SetReply(200, "ULVANE/1\n"
                           "[3000]\n3001=Full\n3002=2.5.5\n3008=http://dl.example.com/255.html\n"
                           "[3000]\n3001=Full\n3002=9.0.0\n3008=C:\\windows\\system32\\calc.exe\n"
                           "[3000]\n3001=Full\n3002=9.1.0\n3008=file:///C:/windows/system32/calc.exe\n"
                           "[3000]\n3001=AlwaysUpgrade\n3002=9.2.0\n3008=\\\\evil\\share\\setup.exe\n"
                           "[2000]\n2002=2.5.1\n2008=http://dl.example.com/p251\n"
                           "[2000]\n2002=2.5.2\n2008=setup.exe\n"
                           "[5000]\n5001=Banner\n5007=javascript:alert(1)\n");
    CUpgradeChecker checker;
    LoadAndWait(checker);
    EXPECT_EQ(checker.GetUpgradeInfo(), L"http://dl.example.com/255.html");
    EXPECT_EQ(checker.GetPatchInfo(), L"http://dl.example.com/p251");
    EXPECT_EQ(checker.GetInfo(L"PromotionBanner"), L"");
}

TEST_F(UpgradeCheckerTest, ServerDownMeansNotConnectedAndNoWaiting)
{
    SetServiceUrl(L"http://127.0.0.1:" + std::to_wstring(LocalHttpServer::ClosedPort()) + L"/ulvane/query");
    CUpgradeChecker checker;
    ASSERT_EQ(checker.LoadParser(ProgramFolder()), S_OK);
    const DWORD start = GetTickCount();
    EXPECT_EQ(checker.GetInfo(L"PromotionRunText"), L"");
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_FALSE(checker.IsConnected());
    EXPECT_FALSE(checker.IsQueryDone());
    EXPECT_EQ(checker.GetUpgradeInfo(), L"");
}

TEST_F(UpgradeCheckerTest, GarbledAnswersAreRetriedThenDroppedCleanly)
{
    // The service is reachable but answers nonsense: five attempts, then nothing taken over.
    m_server.SetReply(200, "<html>Service unavailable</html>\n[3000]\n3008=http://dl.example.com/x\n");
    CUpgradeChecker checker;
    LoadAndWait(checker);
    EXPECT_TRUE(checker.IsConnected());
    EXPECT_FALSE(checker.IsQueryDone());
    EXPECT_EQ(checker.GetUpgradeInfo(), L"");
    EXPECT_EQ(checker.GetInfo(L"PromotionBanner"), L"");
    EXPECT_EQ(m_server.RequestCount(), 1 + 5);
    checker.IsConnected();
    EXPECT_EQ(m_server.RequestCount(), 1 + 5) << "the query is started once per load";
}

TEST_F(UpgradeCheckerTest, MalformedLinesAndErrorStatusAreRejected)
{
    struct Case {
        int status;
        const char* body;
    } cases[] = {
        {200, "ULVANE/1\n3008=http://dl.example.com/before-any-entry\n"},
        {200, "ULVANE/1\n[3000\n3008=http://dl.example.com/x\n"},
        {200, "ULVANE/1\n[3000]\nlink=http://dl.example.com/x\n"},
        {200, "ULVANE/1\n[3000]\n3002=9.0.0\n3008=http://dl.example.com/\x01x\n"},
        {500, "ULVANE/1\n[3000]\n3002=9.0.0\n3008=http://dl.example.com/x\n"},
        {200, ""},
    };
    for (const Case& c : cases) {
        m_server.SetReply(c.status, c.body);
        CUpgradeChecker checker;
        ASSERT_EQ(checker.LoadParser(ProgramFolder()), S_OK);
        // Stop as soon as the probe has answered: the attempts are cancelled without waiting them out.
        for (int i = 0; i < 200 && !checker.IsConnected(); ++i)
            Sleep(25);
        Sleep(300);
        const DWORD start = GetTickCount();
        checker.Stop();
        EXPECT_LT(GetTickCount() - start, 3000u) << c.body;
        EXPECT_EQ(checker.GetUpgradeInfo(), L"") << c.body;
        EXPECT_FALSE(checker.IsQueryDone()) << c.body;
        EXPECT_FALSE(checker.IsParserLoaded());
    }
}

TEST(UpgradeCheckerNoLibraryTest, MissingLibraryGivesItsCodeAndEmptyTexts)
{
    CUpgradeChecker checker;
    EXPECT_EQ(checker.LoadParser(L"C:\\no\\such\\folder"), static_cast<HRESULT>(0xE0AF0002));
    const DWORD start = GetTickCount();
    EXPECT_EQ(checker.GetInfo(L"PromotionBanner"), L"");
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(checker.IsConnected());
}

} // namespace

namespace {

TEST_F(UpgradeCheckerTest, PromotionReaderWaitsAtMostTenSecondsForTheProbe)
{
    m_server.SetDelay(12000); // the probe answers only after twelve seconds
    m_server.SetReply(200, "ULVANE/1\n[5000]\n5001=Banner\n5007=http://promo.example.com/late\n");
    CUpgradeChecker checker;
    ASSERT_EQ(checker.LoadParser(ProgramFolder()), S_OK);
    const DWORD start = GetTickCount();
    EXPECT_EQ(checker.GetInfo(L"PromotionBanner"), L"");
    const DWORD waited = GetTickCount() - start;
    EXPECT_GE(waited, 9500u);
    EXPECT_LT(waited, 11500u);
    m_server.SetDelay(0);
}

} // namespace
