// Recorded input: the "replay" file's layout and checks, the player's timing and
// delivery into the desktop, and the recorder's file.
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "gui/desktop/Desktop.h"
#include "gui/desktop/DesktopShell.h"
#include "gui/input/InputPlayer.h"
#include "gui/input/InputRecorder.h"
#include "gui/input/ReplayFile.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kt::gui {
namespace {

using testing::CJournalWindow;
using testing::CJournalWindowPtr;
using testing::Journal;
using Lines = std::vector<std::string>;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

// A shell with no real window behind it. Queries get fixed answers, ScreenToClient leaves the
// point as it is, and cursor positions are kept in call order, so a test can see where a replayed
// move sent the system pointer.
class CCursorShell : public IDesktopShell {
public:
    std::vector<core::CPoint> CursorPositions;

    bool IsFullscreen() override { return false; }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void SetCursorPos(const core::CPoint& p) override { CursorPositions.push_back(p); }
    void ScreenToClient(core::CPoint&) override {}
    bool IsKeyHeld(uint16_t) override { return false; }
    uint32_t GetMessageTime() override { return 0; }
};

// Serializes the records, then writes its own header over the first 8 bytes, so that a test can
// make the header disagree with the data. A negative count means the real number of records:
// Bytes(two, 16, 5) claims five records but holds two. The count is 64 bits wide so that
// 0xFFFFFFFF can be passed without being taken for -1.
std::string Bytes(const std::vector<SReplayRecord>& records, int32_t recordSize = 16, int64_t count = -1)
{
    std::vector<uint8_t> bytes = SerializeReplay(records);
    const uint32_t header[2] = {static_cast<uint32_t>(recordSize),
                                static_cast<uint32_t>(count < 0 ? int64_t(records.size()) : count)};
    std::memcpy(bytes.data(), header, sizeof header);
    return std::string(bytes.begin(), bytes.end());
}

// The key code doubles as a label: it shows up in the journal as "root keydown 2 m0 p0", which
// tells the records apart and shows their order.
SReplayRecord KeyAt(int32_t time, int key) { return SReplayRecord::Key(time, SReplayRecord::KeyDown, key, 0, 0); }

// A player and a recorder on a clock the test moves, feeding a desktop whose root
// window journals what reaches it. Root time starts at 0.
class RecordedInput : public ::testing::Test {
protected:
    // The clock lambda reads m_ClockMs through this, so that member has to be initialized before
    // m_Time. Members are initialized in the order of their declaration, not in the order of this
    // list.
    RecordedInput() : m_Time([this] { return m_ClockMs; }), m_Player(m_Time), m_Recorder(m_Time)
    {
        Advance(20.0); // the time system's starting offset
    }
    void SetUp() override
    {
        m_Desktop.SetShell(&m_Shell);
        // The 1024 x 768 root is shown at 0.75 in a 768 x 576 area that starts 128 pixels from the
        // left. Root and screen coordinates therefore differ, and a missing conversion shows.
        m_Desktop.SetViewport(core::CRectF(128, 0, 768, 576), core::CVector2(0.75f, 0.75f));
        m_Root->SetSize(1024, 768);
        m_Desktop.SetRootWindow(m_Root);
        m_Desktop.Update();
        // Cleared last, so that nothing journaled while the root was being installed counts as
        // replayed input.
        Journal().clear();
    }
    // Moves the clock first and then lets the time system read it. It does not run the player: a
    // test calls Update itself for each frame it wants.
    void Advance(double ms)
    {
        m_ClockMs += ms;
        m_Time.Update();
    }
    // Loads the records through a file and starts playing.
    void Play(const std::vector<SReplayRecord>& records)
    {
        WriteDiskFile(m_Folder / "replay", Bytes(records));
        // A failed ASSERT returns from this helper only. Start is then skipped, but the calling
        // test goes on.
        ASSERT_TRUE(m_Player.Load(Path("replay")));
        m_Player.Start();
    }
    std::u16string Path(const std::string& name) const { return core::Utf8ToWide((m_Folder / name).string()); }

    // Declared ahead of m_Time, whose clock reads it. In the same way m_Shell comes before
    // m_Desktop, so the shell that the desktop was given by pointer is destroyed after it.
    double m_ClockMs = 1000.0;
    core::CTimeSystem m_Time;
    CInputPlayer m_Player;
    CInputRecorder m_Recorder;
    CCursorShell m_Shell;
    CDesktop m_Desktop;
    CJournalWindowPtr m_Root{new CJournalWindow("root")};
    kt::test::CTempFolder m_Folder;
};

TEST_F(RecordedInput, LoadChecksTheHeaderAgainstTheFile)
{
    const std::vector<SReplayRecord> three = {KeyAt(0, 1), KeyAt(5, 2), KeyAt(9, 3)};
    const std::vector<SReplayRecord> two = {KeyAt(0, 1), KeyAt(5, 2)};
    // The large counts aim at overflow in the size check: 2^28 records of 16 bytes make 2^32,
    // which is 0 in 32 bits and would seem to fit a file with no records. "half a record" keeps 8
    // + 32 + 7 = 47 of 56 bytes. "half a header" gives its length explicitly, because a plain
    // literal would end at the first zero byte.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
        uint32_t count;
    } cases[] = {
        {"well formed", Bytes(three), true, 3},
        {"trailing bytes", Bytes(three) + "xyz", true, 3},
        {"no records", Bytes({}), true, 0},
        {"record size 17", Bytes(three, 17), false, 0},
        {"count 2^28, 8 bytes", Bytes({}, 16, int64_t(1) << 28), false, 0},
        {"count 2^32 - 1", Bytes({}, 16, 0xFFFFFFFFll), false, 0},
        {"count 5, two records", Bytes(two, 16, 5), false, 0},
        {"half a record", Bytes(three).substr(0, 8 + 16 * 2 + 7), false, 0},
        {"half a header", std::string("\x10\x00\x00", 3), false, 0},
        {"empty", std::string(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDiskFile(m_Folder / "old", Bytes(two));
        // Two records are loaded before every case, so a count of 0 after a refusal proves that
        // the refused file dropped the earlier records and did not just fail to add any.
        ASSERT_TRUE(m_Player.Load(Path("old")));
        // Capturing starts after the old file has loaded, so the counts below cover the load under
        // test alone.
        core::testing::CLogCapture log;
        WriteDiskFile(m_Folder / "replay", c.bytes);
        EXPECT_EQ(m_Player.Load(Path("replay")), c.loads);
        EXPECT_EQ(m_Player.GetRecordCount(), c.count);
        // The box's text, as the log keeps it (its lines end in CR LF).
        const size_t boxes = log.Count("][message][1]: caption: Ошибка\r\nmessage: Невозможно загрузить файл с "
                                       "данными!\r\n Файл испорчен либо сохранен другой версией движка");
        EXPECT_EQ(boxes, c.loads ? 0u : 1u) << log.Contents();
        if (!c.loads) {
            EXPECT_EQ(log.Count("refused"), 1u) << log.Contents();
        }
    }

    // A file that cannot be opened changes nothing, silently.
    ASSERT_TRUE(m_Player.Load(Path("old")));
    core::testing::CLogCapture log;
    EXPECT_FALSE(m_Player.Load(Path("missing")));
    EXPECT_EQ(m_Player.GetRecordCount(), 2u);
    EXPECT_EQ(log.Count("replay"), 0u) << log.Contents();
    EXPECT_EQ(log.Count("message"), 0u) << log.Contents();
}

TEST_F(RecordedInput, RecordsArriveAtTheFirstFrameAfterTheirTime)
{
    Advance(500.0); // playback is timed from Start, not from the clock's origin
    Play({KeyAt(0, 1), KeyAt(100, 2), KeyAt(100, 3), KeyAt(1000, 4)});
    // Each advance adds to the ones before, giving elapsed times of 0, 16, 100, 101, 999 and 1001.
    // A record is due when the elapsed time is greater than its own, so even the one at 0 waits
    // for the second frame. Playing ends in the same frame that delivers the last record.
    const struct {
        double advance;
        Lines delivered;
        bool playing;
    } frames[] = {
        {0.0, {}, true},
        {16.0, {"root keydown 1 m0 p0"}, true},
        {84.0, {}, true}, // 100 is due only once time is past it
        {1.0, {"root keydown 2 m0 p0", "root keydown 3 m0 p0"}, true},
        {898.0, {}, true},
        {2.0, {"root keydown 4 m0 p0"}, false},
    };
    for (const auto& frame : frames) {
        Advance(frame.advance);
        // Root time was 500 when Play started the player, hence the subtraction.
        SCOPED_TRACE(::testing::Message() << "elapsed " << m_Time.GetRootTime() - 500);
        m_Player.Update(m_Desktop);
        EXPECT_EQ(Journal(), frame.delivered);
        EXPECT_EQ(m_Player.IsPlaying(), frame.playing);
        Journal().clear();
    }
    // The records stay: starting again replays from the first.
    EXPECT_EQ(m_Player.GetRecordCount(), 4u);
    m_Player.Start();
    Advance(2000.0);
    m_Player.Update(m_Desktop);
    EXPECT_EQ(Journal().size(), 4u);
}

// The frame a replay cut after a time ends on: every record up to it delivered, and none
// later in the same frame (a frame that took a later one too is no such frame).
TEST_F(RecordedInput, DeliveredUpToATimeOnlyWhenNoLaterRecordCameWithThem)
{
    Play({KeyAt(0, 1), KeyAt(100, 2), KeyAt(100, 3), KeyAt(110, 4), KeyAt(1000, 5)});
    // Elapsed times are 0, 16, 116 and 1016. At 16 the record at 0 is out and the next is at 100,
    // so both 0 and 50 hold. At 116 the answer for 100 is no, since 110 came in the same frame,
    // and for 1000 it is no because that record is still waiting. Earlier times turn false again:
    // the answer is about the latest frame, not the whole replay.
    const struct {
        double advance;
        bool upTo0, upTo50, upTo100, upTo110, upTo1000;
    } frames[] = {
        {0.0, false, false, false, false, false},
        {16.0, true, true, false, false, false},
        {100.0, false, false, false, true, false}, // 100, 100 and 110 in one frame
        {900.0, false, false, false, false, true},
    };
    for (const auto& frame : frames) {
        Advance(frame.advance);
        SCOPED_TRACE(::testing::Message() << "elapsed " << m_Time.GetRootTime());
        m_Player.Update(m_Desktop);
        EXPECT_EQ(m_Player.HasDeliveredUpTo(0), frame.upTo0);
        EXPECT_EQ(m_Player.HasDeliveredUpTo(50), frame.upTo50);
        EXPECT_EQ(m_Player.HasDeliveredUpTo(100), frame.upTo100);
        EXPECT_EQ(m_Player.HasDeliveredUpTo(110), frame.upTo110);
        EXPECT_EQ(m_Player.HasDeliveredUpTo(1000), frame.upTo1000);
    }
}

TEST_F(RecordedInput, PausedTimeDoesNotCountAndAnEmptyFileStopsAtOnce)
{
    Play({KeyAt(50, 1)});
    m_Time.SetPaused(true); // the application lost the focus
    // The clock runs on for 5000 ms, but root time stands still. After the pause 40 ms is too
    // early for the record at 50, and 40 + 16 = 56 is past it.
    Advance(5000.0);
    m_Player.Update(m_Desktop);
    EXPECT_TRUE(Journal().empty());
    m_Time.SetPaused(false);
    Advance(40.0);
    m_Player.Update(m_Desktop);
    EXPECT_TRUE(Journal().empty());
    Advance(16.0);
    m_Player.Update(m_Desktop);
    EXPECT_EQ(Journal(), Lines{"root keydown 1 m0 p0"});

    // Start sets the player going even with no records. The next Update finds nothing left and
    // stops it, without any time having to pass.
    Play({});
    EXPECT_TRUE(m_Player.IsPlaying());
    m_Player.Update(m_Desktop);
    EXPECT_FALSE(m_Player.IsPlaying());
}

TEST_F(RecordedInput, EachTypeReachesItsDesktopEntryPoint)
{
    SReplayRecord wheelBack = SReplayRecord::Pointer(0, SReplayRecord::MouseWheel, 10, 20, 0, 0);
    // Value is unsigned, and 0xFFFF read as a signed 16-bit number is -1, the "d-1" expected
    // below.
    wheelBack.Value = 0xFFFF; // as stored for a turn toward the user
    SReplayRecord unknown = SReplayRecord::Pointer(0, 9, 10, 20, 0, 0);
    // Pointer events reach the root in both passes, p0 and p1, while keys and characters are
    // journaled once. The mouse-up at (-5, 800) lies outside the root and must still arrive with
    // its coordinates unclamped. The unknown type is skipped without a trace.
    const struct {
        SReplayRecord record;
        Lines heard;
    } cases[] = {
        {SReplayRecord::Pointer(0, SReplayRecord::MouseDown, 512, 384, 1, 3),
         {"root down p0 512,384 b1 m3", "root down p1 512,384 b1 m3"}},
        {SReplayRecord::Pointer(0, SReplayRecord::MouseUp, -5, 800, 0, 0),
         {"root up p0 -5,800 b0", "root up p1 -5,800 b0"}},
        {SReplayRecord::Pointer(0, SReplayRecord::DoubleClick, 7, 8, 0, 0),
         {"root double p0 7,8", "root double p1 7,8"}},
        {wheelBack, {"root wheel p0 10,20 d-1", "root wheel p1 10,20 d-1"}},
        {SReplayRecord::Pointer(0, SReplayRecord::MouseWheel, 10, 20, 3, 0),
         {"root wheel p0 10,20 d3", "root wheel p1 10,20 d3"}},
        {SReplayRecord::Key(0, SReplayRecord::KeyDown, 10014, 4, 0x1C0001), {"root keydown 10014 m4 p0"}},
        {SReplayRecord::Key(0, SReplayRecord::Char, 0xE9, 1, 0), {"root char 233"}},
        {unknown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.record.GetType());
        Journal().clear();
        Play({c.record});
        // A record at time 0 is not due at elapsed 0, so the clock has to move before Update.
        Advance(16.0);
        m_Player.Update(m_Desktop);
        EXPECT_EQ(Journal(), c.heard);
    }
    // None of the types above may move the system pointer.
    EXPECT_TRUE(m_Shell.CursorPositions.empty());

    // A move also takes the system pointer there, through the letter-box.
    Journal().clear();
    // 385 is chosen because it does not scale to a whole number: 385 * 0.75 = 288.75, so the
    // expected 288 tells truncation from rounding. The x result is 128 + 384 = 512, equal to the
    // input, so y is what shows the scaling.
    Play({SReplayRecord::Pointer(0, SReplayRecord::MouseMove, 512, 385, 0, 0)});
    Advance(16.0);
    m_Player.Update(m_Desktop);
    EXPECT_EQ(Journal(), (Lines{"root move p0 512,385", "root move p1 512,385"}));
    ASSERT_EQ(m_Shell.CursorPositions.size(), 1u);
    EXPECT_EQ(m_Shell.CursorPositions[0], core::CPoint(128 + 384, 288)); // 385 * 0.75 truncated
}

TEST_F(RecordedInput, TheRecorderSavesWhatThePlayerReads)
{
    m_Recorder.RecordMouseMove({1, 2}, 0); // not recording: nothing kept
    Advance(100.0);
    m_Recorder.Start();
    Advance(30.0);
    // 70000 - 65536 = 4464, or 0x1170, stored low byte first as 70 11. -3 becomes FD FF and
    // survives the cut.
    m_Recorder.RecordMouseDown({70000, -3}, 0, 2); // cut to 16 bits
    Advance(16.0);
    m_Recorder.RecordMouseWheel({5, 6}, -2, 0);
    m_Recorder.RecordChar(u'я', 1, 0x1E0001);
    m_Recorder.Stop();
    // Comes after Stop, so it must not be kept: the file below holds three records, 3 * 16 = 48
    // bytes after the header.
    m_Recorder.RecordKeyDown(65, 0, 0);
    ASSERT_TRUE(m_Recorder.Save(Path("replay")));

    const std::string bytes = ReadDiskFile(m_Folder / "replay");
    ASSERT_EQ(bytes.size(), 8u + 48u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x10\0\0\0\x03\0\0\0", 8));
    // The time is 0x1E = 30, counted from the recorder's Start and not from the clock's 100 ms
    // before it.
    EXPECT_EQ(bytes.substr(8, 16), std::string("\x1E\0\0\0\x20\0\0\0\x70\x11\xFD\xFF\0\0\0\0", 16));
    EXPECT_EQ(bytes.substr(24 + 6, 2), "\xFE\xFF"); // notches -2, stored unsigned

    ASSERT_TRUE(m_Player.Load(Path("replay")));
    m_Player.Start();
    // Past the last recorded time, 30 + 16 = 46, so all three records arrive in one frame. The
    // wheel and the character share a time and must keep the order in which they were recorded.
    Advance(100.0);
    m_Player.Update(m_Desktop);
    EXPECT_EQ(Journal(), (Lines{"root down p0 4464,-3 b0 m2", "root down p1 4464,-3 b0 m2",
                                "root wheel p0 5,6 d-2", "root wheel p1 5,6 d-2", "root char 1103"}));

    // A file that cannot be made is reported, not claimed.
    core::testing::CLogCapture log;
    EXPECT_FALSE(m_Recorder.Save(Path("no/such/folder/replay")));
    EXPECT_EQ(log.Count("replay not saved"), 1u);
}

TEST(ReplayFile, ParseNeverReadsPastTheBuffer)
{
    std::vector<SReplayRecord> records;
    std::string problem;
    const std::vector<uint8_t> good = SerializeReplay({KeyAt(1, 2)});
    // Tries every length short of the full 24 bytes, from an empty buffer up to 23, so a cut
    // inside the header and one inside the record are both refused.
    for (size_t size = 0; size < good.size(); ++size) {
        // A copy of exactly this size, not a shorter length passed with the full buffer: a read
        // past the end then leaves the vector's data, where a memory checker can catch it.
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        EXPECT_FALSE(ParseReplay(cut.data(), cut.size(), records, problem)) << size;
        EXPECT_TRUE(records.empty());
    }
    ASSERT_TRUE(ParseReplay(good.data(), good.size(), records, problem)) << problem;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Value, 2);
}

} // namespace
} // namespace kt::gui
