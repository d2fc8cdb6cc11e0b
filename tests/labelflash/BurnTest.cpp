// Burning a label: the label data the library pulls, progress, the result, cancelling.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "labelflash/LabelFlashFixture.h"

namespace {

class RecordingSink : public CLabelFlashProgressSink {
public:
    BOOL OnProgress(float percent, int state) override
    {
        percents.push_back(percent);
        states.push_back(state);
        last = percent;
        return TRUE;
    }
    void OnDone(HRESULT hr) override
    {
        result = hr;
        ++done;
    }
    std::vector<float> percents;
    std::vector<int> states;
    std::atomic<float> last{0.0f};
    HRESULT result = E_NOTIMPL;
    int done = 0;
};

} // namespace

class LabelFlashBurnTest : public LabelFlashTest {
protected:
    // Opens drive E of the settings, hands over a quadrant label and loads the media information.
    void Prepare(const std::string& settings, int side = 400)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, settings, side));
        ASSERT_EQ(driver.BeginSession(), S_OK);
        ASSERT_EQ(driver.LoadMediaInfo(), S_OK);
    }
    // Burns with what is set and loads the one picture the drive kept.
    void BurnAndLoad(BurntPicture& picture, std::wstring* note)
    {
        RecordingSink sink;
        ASSERT_EQ(driver.Print(&sink), S_OK);
        ASSERT_EQ(sink.result, S_OK);
        ASSERT_TRUE(LoadBurnt(picture, note));
    }
    CLabelFlashDriver driver;
};

TEST_F(LabelFlashBurnTest, BurntPictureShowsTheLabelInGrey)
{
    Prepare(kTwoDrives);
    driver.m_nLevel = 100;
    ASSERT_EQ(driver.SelectSpeed(1), S_OK);
    RecordingSink sink;
    ASSERT_EQ(driver.Print(&sink), S_OK);
    EXPECT_EQ(sink.done, 1);
    EXPECT_EQ(sink.result, S_OK);

    // Progress came in steps, rising, while burning.
    ASSERT_GE(sink.percents.size(), 2u);
    for (size_t i = 0; i < sink.percents.size(); ++i) {
        EXPECT_EQ(sink.states[i], int(kLabelFlashStateBurning));
        EXPECT_GT(sink.percents[i], 0.0f);
        EXPECT_LT(sink.percents[i], 100.0f);
        if (i) {
            EXPECT_GE(sink.percents[i], sink.percents[i - 1]);
        }
    }

    BurntPicture picture;
    std::wstring note;
    ASSERT_TRUE(LoadBurnt(picture, &note));
    EXPECT_EQ(picture.side, 400); // cut for the full outer radius
    // Grey of red, green, blue and black, each in its own quadrant of the ring.
    ExpectGrey(picture.AtRadius(45, 135, 58), 76, "red, top left");
    ExpectGrey(picture.AtRadius(45, 45, 58), 150, "green, top right");
    ExpectGrey(picture.AtRadius(45, 225, 58), 29, "blue, bottom left");
    ExpectGrey(picture.AtRadius(45, 315, 58), 0, "black, bottom right");
    // Nothing is burnt inside the inner radius or beyond the disc.
    ExpectGrey(picture.AtRadius(20, 135, 58), 255, "hub");
    ExpectGrey(picture.At(2, 2), 255, "corner");

    EXPECT_EQ(NoteValue(note, L"Result"), L"0x00000000");
    EXPECT_EQ(NoteValue(note, L"Level"), L"100");
    EXPECT_EQ(NoteValue(note, L"Rpm"), L"1600");
    EXPECT_EQ(NoteValue(note, L"InnerRadius"), L"23.50");
    EXPECT_EQ(NoteValue(note, L"OuterRadius"), L"58.00");
}

TEST_F(LabelFlashBurnTest, TheDefaultLevelBurnsALightLabelAndHigherLevelsDarker)
{
    // The options page calls the level the darkness: higher burns darker.
    Prepare(kTwoDrives);
    ASSERT_EQ(driver.GetLevel(), 15);
    int blackBefore = 256;
    for (int level : {15, 60, 100}) {
        SCOPED_TRACE(level);
        driver.m_nLevel = level;
        BurntPicture picture;
        ASSERT_NO_FATAL_FAILURE(BurnAndLoad(picture, nullptr));
        const int black = picture.AtRadius(45, 315, 58).r;
        if (level == 15) {
            ExpectGrey(picture.AtRadius(45, 315, 58), 217, "black at the default level");
            ExpectGrey(picture.AtRadius(45, 135, 58), 229, "red at the default level");
        }
        EXPECT_LT(black, blackBefore);
        blackBefore = black;
        ExpectGrey(picture.AtRadius(20, 135, 58), 255, "hub");
        for (const std::wstring& file : FilesIn(BurnFolder(), L"E-*"))
            DeleteFileW(file.c_str());
    }
    EXPECT_EQ(blackBefore, 0) << "level 100 burns black as black";
}

TEST_F(LabelFlashBurnTest, LabelDataIsCutForTheOuterRadius)
{
    Prepare(kTwoDrives);
    driver.m_nLevel = 50;
    ASSERT_EQ(driver.SetRadii(30.0, 50.0), S_OK);
    ASSERT_EQ(driver.PrepareLabelData(), S_OK);
    EXPECT_EQ(driver.PrepareLabelData(), S_FALSE);

    ULONG header = 0;
    LONG width = 0, height = 0;
    ASSERT_EQ(CLabelFlashDriver::GetLabelInfo(&driver, &header, &width, &height), S_OK);
    EXPECT_EQ(header, sizeof(BITMAPINFOHEADER));
    // 400 x 50 / 58 = 344.8 wide, from a margin of 27.
    EXPECT_EQ(width, 344);
    EXPECT_EQ(height, 344);

    // The driver never reads past the data.
    const ULONG size = header + ((344 * 3 + 3) & ~3u) * 344;
    std::vector<BYTE> buffer(64);
    ULONG written = 99;
    EXPECT_EQ(CLabelFlashDriver::ReadLabelData(&driver, size - 10, buffer.data(), 64, &written), S_OK);
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(CLabelFlashDriver::ReadLabelData(&driver, size, buffer.data(), 64, &written), E_INVALIDARG);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(CLabelFlashDriver::ReadLabelData(&driver, 0xFFFFFFF0u, buffer.data(), 64, &written), E_INVALIDARG);

    BurntPicture picture;
    std::wstring note;
    ASSERT_NO_FATAL_FAILURE(BurnAndLoad(picture, &note));
    EXPECT_EQ(picture.side, 344);
    // Level 50 burns half of each pixel's darkness; the ring now ends at 50 mm, the picture's edge.
    ExpectGrey(picture.AtRadius(40, 135, 50), 166, "red at level 50");
    ExpectGrey(picture.AtRadius(40, 45, 50), 203, "green at level 50");
    ExpectGrey(picture.AtRadius(40, 315, 50), 128, "black at level 50");
    ExpectGrey(picture.AtRadius(27, 135, 50), 255, "inside the inner radius");
    EXPECT_EQ(NoteValue(note, L"InnerRadius"), L"30.00");
    EXPECT_EQ(NoteValue(note, L"OuterRadius"), L"50.00");

    // Another outer radius cuts again.
    ASSERT_EQ(driver.SetRadii(30.0, 40.0), S_OK);
    EXPECT_EQ(driver.PrepareLabelData(), S_OK);
    ASSERT_EQ(CLabelFlashDriver::GetLabelInfo(&driver, &header, &width, &height), S_OK);
    EXPECT_EQ(width, 275);
}

TEST_F(LabelFlashBurnTest, CancelStopsTheBurnMidway)
{
    std::string settings = kTwoDrives;
    settings.replace(settings.find("BurnMilliseconds=600"), 20, "BurnMilliseconds=8000");
    Prepare(settings);
    RecordingSink sink;
    const DWORD start = GetTickCount();
    HRESULT printed = E_NOTIMPL;
    std::thread worker([&] { printed = driver.Print(&sink); });
    ASSERT_TRUE(qytest::WaitUntil([&] { return sink.last > 0.0f; }, 5000));
    EXPECT_EQ(driver.CancelPrint(), S_OK);
    worker.join();
    EXPECT_LT(GetTickCount() - start, 6000u);
    EXPECT_EQ(printed, S_OK);
    EXPECT_EQ(sink.done, 1);
    EXPECT_EQ(sink.result, E_ABORT);

    BurntPicture picture;
    std::wstring note;
    ASSERT_TRUE(LoadBurnt(picture, &note));
    EXPECT_LT(_wtoi(NoteValue(note, L"Rows").c_str()), 400);
    EXPECT_EQ(NoteValue(note, L"Result"), L"0x80004004");
    // The bottom of the label was never reached.
    ExpectGrey(picture.AtRadius(45, 225, 58), 255, "unburnt bottom");
}

TEST_F(LabelFlashBurnTest, FailuresOfThePrint)
{
    struct Case {
        const char* name;
        const char* extra;
        HRESULT print;
        int done;
        HRESULT result;
        BOOL mediaReady;
    } cases[] = {
        {"no disc", "Media=0\r\n", static_cast<HRESULT>(0xEB020B8E), 0, E_NOTIMPL, FALSE},
        {"labelled disc", "Media=2\r\n", S_OK, 1, S_OK, FALSE},
        {"start fails", "FailStart=0x80070015\r\n", static_cast<HRESULT>(0x80070015), 0, E_NOTIMPL, TRUE},
        {"burn fails halfway", "FailResult=0xEB020B8E\r\nFailAtPercent=50\r\n", S_OK, 1,
         static_cast<HRESULT>(0xEB020B8E), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLabelFlashDriver local;
        ASSERT_NO_FATAL_FAILURE(OpenWithLabel(
            local, std::string("[Zarn]\r\nBurnMilliseconds=300\r\n[Drive1]\r\nLetter=E\r\n") + c.extra, 100));
        ASSERT_EQ(local.BeginSession(), S_OK);
        ASSERT_EQ(local.LoadMediaInfo(), S_OK);
        EXPECT_EQ(local.CheckMedia(), c.mediaReady);
        RecordingSink sink;
        EXPECT_EQ(local.Print(&sink), c.print);
        EXPECT_EQ(sink.done, c.done);
        EXPECT_EQ(sink.result, c.result);
        local.EndSession();
        local.FreeLabelBitmap();
        local.CloseDrive();
    }
}

TEST_F(LabelFlashBurnTest, PrintNeedsALabel)
{
    UseSettings(kTwoDrives);
    OpenDriver(driver);
    ASSERT_EQ(driver.SelectDrive(0), 0);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    EXPECT_EQ(driver.Print(nullptr), E_POINTER);
    HBITMAP none = nullptr;
    EXPECT_EQ(driver.SetLabelBitmap(nullptr, &none), E_FAIL);
    EXPECT_EQ(driver.Print(nullptr), E_POINTER);
}
