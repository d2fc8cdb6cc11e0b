// The online content service lookup against a local detection page.
#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "UpdateTestSupport.h"
#include "project/ScenaraServerInfo.h"
#include "shell/UpgradeChecker.h"

namespace {

using namespace updtest;

const wchar_t kDefaultHost[] = L"default.scenara.test";
const wchar_t kDefaultPath[] = L"/quillory/DB&AP=quillory&Version=2.5";

class ScenaraServerInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_detect.Start());
        ASSERT_TRUE(m_update.Start());
        m_update.SetReply(200, "ULVANE/1\n");
        SetUserString(kUlvaneKey, L"ServiceUrl", m_update.BaseUrl() + L"/ulvane/query");
        SetUserString(kProductKey, L"ScenaraDetectHost", m_detect.HostWithPort());
        SetUserString(kProductKey, L"ScenaraServerHost", kDefaultHost);
    }
    void TearDown() override
    {
        m_checker.Stop();
        m_detect.Stop();
        m_update.Stop();
        DeleteUserValue(kUlvaneKey, L"ServiceUrl");
        DeleteUserValue(kProductKey, L"ScenaraDetectHost");
        DeleteUserValue(kProductKey, L"ScenaraServerHost");
    }
    void Connect()
    {
        ASSERT_EQ(m_checker.LoadParser(ProgramFolder()), S_OK);
        for (int i = 0; i < 400 && !m_checker.IsConnected(); ++i)
            Sleep(25);
        ASSERT_TRUE(m_checker.IsConnected());
    }

    LocalHttpServer m_detect;
    LocalHttpServer m_update;
    CUpgradeChecker m_checker;
};

TEST_F(ScenaraServerInfoTest, OfflineGivesTheDefaultsAndAsksAgainNextTime)
{
    m_update.Stop(); // the connectivity probe finds nothing
    ASSERT_EQ(m_checker.LoadParser(ProgramFolder()), S_OK);
    m_checker.GetInfo(L"PromotionBanner");
    ASSERT_FALSE(m_checker.IsConnected());

    CScenaraServerInfo info(&m_checker);
    std::wstring url;
    info.GetDiscBackgroundUrl(url);
    EXPECT_EQ(url, std::wstring(L"http://") + kDefaultHost + kDefaultPath);
    EXPECT_FALSE(info.IsQueried());
    EXPECT_EQ(m_detect.RequestCount(), 0) << "no request while offline";
}

TEST_F(ScenaraServerInfoTest, FullReplyGivesHostAndPathAsSent)
{
    m_detect.SetReply(200, "<?xml version=\"1.0\"?><INFO><ServerUrl>www.scenara.example</ServerUrl>"
                           "<APIUrl>http://api.scenara.example/v1</APIUrl>"
                           "<DiscBackground>/q/disc?ap=quillory&amp;v=2.5</DiscBackground></INFO>");
    Connect();
    CScenaraServerInfo info(&m_checker);
    std::wstring url;
    info.GetDiscBackgroundUrl(url);
    EXPECT_EQ(url, L"http://www.scenara.example/q/disc?ap=quillory&v=2.5");
    EXPECT_TRUE(info.IsQueried());
    EXPECT_EQ(info.GetApiUrl(), L"http://api.scenara.example/v1");
    const auto requests = m_detect.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "GET /snserver.jsp?ap=quillory&version=2.5 HTTP/1.1");

    info.GetDiscBackgroundUrl(url);
    EXPECT_EQ(m_detect.RequestCount(), 1) << "a successful answer is kept for the run";
    std::wstring host;
    info.GetServerHost(host, FALSE);
    EXPECT_EQ(host, L"www.scenara.example");
}

TEST_F(ScenaraServerInfoTest, MissingApiUrlFailsKeepsTheHostAndAsksAgain)
{
    m_detect.SetReply(200, "<INFO><ServerUrl>www.scenara.example</ServerUrl>"
                           "<DiscBackground>/q/disc</DiscBackground></INFO>");
    Connect();
    CScenaraServerInfo info(&m_checker);
    std::wstring url;
    info.GetDiscBackgroundUrl(url);
    EXPECT_EQ(url, L"http://www.scenara.example");
    EXPECT_FALSE(info.IsQueried());
    const int asked = m_detect.RequestCount();
    info.GetDiscBackgroundUrl(url);
    EXPECT_GT(m_detect.RequestCount(), asked);
}

TEST_F(ScenaraServerInfoTest, RepliesThatWouldLeaveTheServiceHostAreRefused)
{
    struct Case {
        const char* reply;
        const wchar_t* url;
    } cases[] = {
        // A host with user-info or a path tail would send the browser elsewhere.
        {"<INFO><ServerUrl>www.scenara.example@evil.example</ServerUrl><APIUrl>a</APIUrl>"
         "<DiscBackground>/q</DiscBackground></INFO>",
         L"http://default.scenara.test/quillory/DB&AP=quillory&Version=2.5"},
        {"<INFO><ServerUrl>evil.example/x?</ServerUrl><APIUrl>a</APIUrl><DiscBackground>/q</DiscBackground></INFO>",
         L"http://default.scenara.test/quillory/DB&AP=quillory&Version=2.5"},
        // A path that does not start at the root would extend the host name.
        {"<INFO><ServerUrl>www.scenara.example</ServerUrl><APIUrl>a</APIUrl>"
         "<DiscBackground>.evil.example/q</DiscBackground></INFO>",
         L"http://www.scenara.example"},
        {"<INFO><ServerUrl>www.scenara.example</ServerUrl><APIUrl>a</APIUrl>"
         "<DiscBackground>@evil.example/q</DiscBackground></INFO>",
         L"http://www.scenara.example"},
        // Garbage is no reply at all.
        {"this is not xml <INFO>", L"http://default.scenara.test/quillory/DB&AP=quillory&Version=2.5"},
    };
    Connect();
    for (const Case& c : cases) {
        m_detect.SetReply(200, c.reply);
        CScenaraServerInfo info(&m_checker);
        std::wstring url;
        info.GetDiscBackgroundUrl(url);
        EXPECT_EQ(url, c.url) << c.reply;
        EXPECT_FALSE(info.IsQueried()) << c.reply;
    }
}

TEST_F(ScenaraServerInfoTest, DetectionServerDownGivesTheDefaults)
{
    Connect();
    SetUserString(kProductKey, L"ScenaraDetectHost", L"127.0.0.1:" + std::to_wstring(LocalHttpServer::ClosedPort()));
    CScenaraServerInfo info(&m_checker);
    std::wstring url;
    info.GetDiscBackgroundUrl(url);
    EXPECT_EQ(url, std::wstring(L"http://") + kDefaultHost + kDefaultPath);
    EXPECT_FALSE(info.IsQueried());
}

TEST(ScenaraServerInfoSingleTest, OneObjectForTheProcess)
{
    EXPECT_EQ(&CScenaraServerInfo::GetInstance(), &CScenaraServerInfo::GetInstance());
}

} // namespace
