// The restorer's pure decisions: hit tests, how the buttons' looks follow the mouse, the part-set rules, the check
// block, the progress shown in the title and the texts of the box a restore ends with.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "restorer/buttons.h"
#include "restorer/layout.h"
#include "common/RestorerImage.h"
#include "restorer/outcome_text.h"
#include "restorer/part_set.h"
#include "restorer/progress.h"
#include "restorer/text.h"

namespace {

// Each test that builds one gets its own copy of the three start records, so flags a test sets
// (resting, pressed) never carry into another test.
struct Buttons {
    ButtonRecord records[kButtonCount] = {kStartButtons[0], kStartButtons[1], kStartButtons[2]};
};

// A point in client coordinates, the index of the button expected to contain it and whether the
// banner zone should contain it.
struct HitCase {
    unsigned x, y;
    int button; // -1: none
    bool banner;
};

TEST(RestorerHitTest, EdgesCountAsInsideAndPositionsCompareUnsigned) {
    // From the table, Restaurar spans x 18–96 and y 91–110, Acerca x 100–172 and Salir x 176–248,
    // all with both ends included. The gaps at 97–99 and 173–175 hit nothing. The banner points
    // match the 96 dpi zone {32, 5}–{260, 66}. A coordinate of -1 read as an unsigned 16-bit value
    // is 0xFFFF, so a point just off the client area lands far to the right of every zone, never
    // inside one.
    const HitCase cases[] = {
        {18, 91, kRestaurarButton, false},
        {96, 110, kRestaurarButton, false},
        {97, 100, -1, false},
        {17, 100, -1, false},
        {57, 90, -1, false},
        {57, 111, -1, false},
        {100, 91, kAcercaButton, false},
        {172, 110, kAcercaButton, false},
        {173, 100, -1, false},
        {176, 100, kSalirButton, false},
        {248, 110, kSalirButton, false},
        {249, 110, -1, false},
        {32, 5, -1, true},
        {260, 66, -1, true},
        {261, 66, -1, false},
        {31, 30, -1, false},
        {100, 4, -1, false},
        {100, 67, -1, false},
        {0xFFFF, 100, -1, false},
        {57, 0xFFFF, -1, false}, // left of or above the client area
    };
    Buttons b;
    // Every record is tested, and the last one that contains the point is reported; a point inside
    // two buttons would show up as the later index.
    for (const HitCase& c : cases) {
        int hit = -1;
        for (int i = 0; i < kButtonCount; ++i)
            if (IsOverButton(b.records[i], c.x, c.y))
                hit = i;
        EXPECT_EQ(hit, c.button) << c.x << "," << c.y;
        // IsInBannerZone reads the zone last given to SetBannerZone, so this expects the start
        // zone to be in place.
        EXPECT_EQ(IsInBannerZone(c.x, c.y), c.banner) << c.x << "," << c.y;
    }
}

// The buttons are half-open RECTs, while bannerZone is a Zone with both ends inside, as the 96 dpi
// row {32, 5, 260, 66} and the hit test above show.
struct ScaleCase {
    UINT dpi;
    RECT restaurar; // right and bottom excluded
    Zone bannerZone;
    SIZE client;
    int focusInset;
    int fontHeight;
};

// At 96 dpi the layout is the design itself; elsewhere every measure is scaled, an inclusive range as the half-open
// one it stands for, so neighbours that touch at 96 dpi still touch and never overlap.
TEST(RestorerLayout, EveryMeasureScalesByTheOneRule) {
    // Half-open values scale as value × dpi / 96, rounded to nearest with halves up: at 120 dpi,
    // 91 → 113.75 → 114; at 144 dpi, 91 → 136.5 → 137. Inclusive ends scale as the half-open end
    // minus one: at 120 dpi, 260 → 261 × 1.25 = 326.25 → 326 → 325. Font heights equal minus 8 ×
    // dpi / 72 rounded: 120 → −13.33 → −13 and 192 → −21.33 → −21.
    const ScaleCase cases[] = {
        {96, {18, 91, 97, 111}, {32, 5, 260, 66}, {274, 130}, 2, -11},
        {120, {23, 114, 121, 139}, {40, 6, 325, 83}, {343, 163}, 3, -13},
        {144, {27, 137, 146, 167}, {48, 8, 391, 100}, {411, 195}, 3, -16},
        {168, {32, 159, 170, 194}, {56, 9, 456, 116}, {480, 228}, 4, -19},
        {192, {36, 182, 194, 222}, {64, 10, 521, 133}, {548, 260}, 4, -21},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        const WindowLayout layout = LayoutAt(c.dpi);
        EXPECT_EQ(layout.dpi, c.dpi);
        const RECT& r = layout.buttons[kRestaurarButton];
        EXPECT_EQ(r.left, c.restaurar.left);
        EXPECT_EQ(r.top, c.restaurar.top);
        EXPECT_EQ(r.right, c.restaurar.right);
        EXPECT_EQ(r.bottom, c.restaurar.bottom);
        EXPECT_EQ(layout.bannerZone.left, c.bannerZone.left);
        EXPECT_EQ(layout.bannerZone.top, c.bannerZone.top);
        EXPECT_EQ(layout.bannerZone.right, c.bannerZone.right);
        EXPECT_EQ(layout.bannerZone.bottom, c.bannerZone.bottom);
        EXPECT_EQ(layout.client.cx, c.client.cx);
        EXPECT_EQ(layout.client.cy, c.client.cy);
        EXPECT_EQ(layout.focusInset, c.focusInset);
        EXPECT_EQ(layout.fontHeight, c.fontHeight);
        // Using LT rather than LE keeps a gap of at least one pixel past each excluded right edge,
        // so two buttons never share a column.
        for (int i = 0; i + 1 < kButtonCount; ++i)
            EXPECT_LT(layout.buttons[i].right, layout.buttons[i + 1].left) << "buttons " << i << " and " << i + 1;
        // The banner must stay inside the client width and end above the row of buttons.
        EXPECT_LE(layout.banner.right, layout.client.cx);
        EXPECT_LE(layout.banner.bottom, layout.buttons[0].top);
    }
}

// The records follow the layout's rectangles with both ends included and keep their flags; at 96 dpi they are
// the records the program starts with.
TEST(RestorerLayout, RecordsTakeTheLayoutAndKeepTheirFlags) {
    // Flags set before placing must survive the move.
    Buttons b;
    b.records[kAcercaButton].resting = 1;
    b.records[kSalirButton].pressed = 1;
    // At 144 dpi, Acerca's inclusive 100–172 becomes 150 and (173 × 1.5 = 259.5 → 260) − 1 = 259.
    // Its vertical 91–110 becomes 137–166 the same way.
    PlaceButtonRecords(LayoutAt(144), b.records);
    EXPECT_EQ(b.records[kAcercaButton].left, 150u);
    EXPECT_EQ(b.records[kAcercaButton].right, 259u);
    EXPECT_EQ(b.records[kAcercaButton].top, 137u);
    EXPECT_EQ(b.records[kAcercaButton].bottom, 166u);
    EXPECT_EQ(b.records[kAcercaButton].resting, 1u);
    EXPECT_EQ(b.records[kSalirButton].pressed, 1u);
    // Going from 144 back to 96 gives exactly the start values, so the records come from the
    // layout and are not rescaled from their current values.
    PlaceButtonRecords(LayoutAt(96), b.records);
    for (int i = 0; i < kButtonCount; ++i) {
        EXPECT_EQ(b.records[i].left, kStartButtons[i].left);
        EXPECT_EQ(b.records[i].top, kStartButtons[i].top);
        EXPECT_EQ(b.records[i].right, kStartButtons[i].right);
        EXPECT_EQ(b.records[i].bottom, kStartButtons[i].bottom);
    }
}

// The link zone the hit tests use is the one set last.
TEST(RestorerLayout, BannerZoneFollowsTheWindowsDpi) {
    // At 192 dpi the zone is 64–521 by 10–133 with both ends inside.
    SetBannerZone(LayoutAt(192).bannerZone);
    EXPECT_TRUE(IsInBannerZone(521, 133));
    EXPECT_FALSE(IsInBannerZone(522, 133));
    EXPECT_FALSE(IsInBannerZone(521, 134));
    EXPECT_TRUE(IsInBannerZone(64, 10));
    EXPECT_FALSE(IsInBannerZone(63, 10));
    // The zone is shared state, so it is put back to the start zone; RestorerHitTest expects that
    // zone in whatever order the tests run.
    SetBannerZone(kStartBannerZone);
    EXPECT_TRUE(IsInBannerZone(260, 66));
    EXPECT_FALSE(IsInBannerZone(261, 66));
}

// Which of the four handlers RunSteps calls for a step.
enum class Event { Paint, Move, Down, Up };

// One input, the drawings expected in order, the action, and whether the reaction asks to capture
// the mouse, release it or show the hand cursor. The three flags default to false.
struct Step {
    Event event;
    unsigned x, y;
    std::vector<Drawing> drawings;
    Action action;
    bool capture = false;
    bool release = false;
    bool hand = false;
};

// Used only in the failure trace: each drawing as "button:look", then the action number.
std::string Describe(const Reaction& r) {
    std::string text;
    for (int i = 0; i < r.drawingCount; ++i)
        text += std::to_string(r.drawings[i].button) + ":" + std::to_string(static_cast<int>(r.drawings[i].look)) + " ";
    text += "action " + std::to_string(static_cast<int>(r.action));
    return text;
}

// One Buttons serves the whole sequence, so the flags a step leaves in the records decide what
// later steps draw. A step is checked on its drawings, action and all three flags.
void RunSteps(const char* name, const std::vector<Step>& steps) {
    Buttons b;
    int index = 0;
    for (const Step& s : steps) {
        // Zero-initialised, so a Reaction with no drawings has a count of 0.
        Reaction r{};
        switch (s.event) {
            case Event::Paint:
                r = OnPaint(b.records);
                break;
            case Event::Move:
                r = OnPointerMove(b.records, s.x, s.y);
                break;
            case Event::Down:
                r = OnButtonDown(b.records, s.x, s.y);
                break;
            case Event::Up:
                r = OnButtonUp(b.records, s.x, s.y);
                break;
        }
        // The trace is made after the call so that every failure message shows what the handler
        // actually returned.
        SCOPED_TRACE(std::string(name) + ", step " + std::to_string(index++) + ": " + Describe(r));
        // This ASSERT leaves RunSteps before the loop below can index past either drawing list; it
        // ends the sequence, not the whole test.
        ASSERT_EQ(r.drawingCount, static_cast<int>(s.drawings.size()));
        for (int i = 0; i < r.drawingCount; ++i) {
            EXPECT_EQ(r.drawings[i].button, s.drawings[i].button);
            EXPECT_EQ(r.drawings[i].look, s.drawings[i].look);
        }
        EXPECT_EQ(r.action, s.action);
        EXPECT_EQ(r.capture, s.capture);
        EXPECT_EQ(r.releaseCapture, s.release);
        EXPECT_EQ(r.handCursor, s.hand);
    }
}

// Short names so the step tables fit on a line.
constexpr int R = kRestaurarButton, A = kAcercaButton, S = kSalirButton;
constexpr Action None = Action::None;

// Paint draws all three plain. Entering Restaurar turns it hot and captures the mouse, and a
// further move inside redraws nothing. Down draws it pressed, and up over the same button draws it
// hot and yields Restore.
TEST(RestorerLooks, ClickOnRestaurarRunsTheRestore) {
    RunSteps("click", {
                          {Event::Paint, 0, 0, {{R, Look::Plain}, {A, Look::Plain}, {S, Look::Plain}}, None, 0, 0, 0},
                          {Event::Move, 57, 100, {{R, Look::Hot}}, None, true, false, false},
                          {Event::Move, 58, 100, {}, None, true, false, false}, // no redraw within the button
                          {Event::Down, 58, 100, {{R, Look::Pressed}}, None, false, false, false},
                          {Event::Up, 58, 100, {{R, Look::Hot}}, Action::Restore, false, false, false},
                      });
}

TEST(RestorerLooks, PressThatLeftRestaurarDoesNotRestore) {
    // After the press, y = 130 lies below every button. All three are drawn resting, the capture
    // is released and, as the last Up shows, the press no longer counts. While the pointer stays
    // off, a later move draws nothing but still asks for release.
    RunSteps("left and back", {
                                  {Event::Paint, 0, 0, {{R, Look::Plain}, {A, Look::Plain}, {S, Look::Plain}}, None},
                                  {Event::Move, 57, 100, {{R, Look::Hot}}, None, true, false, false},
                                  {Event::Down, 57, 100, {{R, Look::Pressed}}, None},
                                  // Off every button: all rest, the capture goes, the pressed flag is cleared.
                                  {Event::Move,
                                   57,
                                   130,
                                   {{A, Look::Resting}, {R, Look::Resting}, {S, Look::Resting}},
                                   None,
                                   false,
                                   true,
                                   false},
                                  {Event::Move, 57, 135, {}, None, false, true, false},
                                  {Event::Move, 57, 100, {{R, Look::Hot}}, None, true, false, false},
                                  {Event::Up, 57, 100, {}, None},
                              });
    // The press at 10,130 starts outside every button. Moving into Restaurar captures without
    // drawing, and the Up there yields no action.
    RunSteps("pressed elsewhere", {
                                      {Event::Down, 10, 130, {}, None},
                                      {Event::Move, 57, 100, {}, None, true, false, false},
                                      {Event::Up, 57, 100, {}, None},
                                  });
}

TEST(RestorerLooks, OtherButtonsActWhereverThePressBegan) {
    // Up alone, with no Down before it, triggers Acerca, Salir and the banner link. The two
    // buttons are also drawn hot on that Up.
    RunSteps("about and exit", {
                                   {Event::Up, 100, 91, {{A, Look::Hot}}, Action::About},
                                   {Event::Up, 248, 110, {{S, Look::Hot}}, Action::Close},
                                   {Event::Down, 40, 30, {}, None}, // a press in the banner does nothing
                                   {Event::Up, 260, 66, {}, Action::OpenWebPage},
                               });
}

TEST(RestorerLooks, HotLooksNeedARestFirstExceptForRestaurar) {
    // The fresh records have seen no rest, so entering Acerca or Salir only captures. Over the
    // banner only the hand cursor is asked for. A move into open space rests all three, after
    // which Acerca can turn hot. A 0xFFFF point counts as off every button, so it rests Acerca and
    // releases.
    RunSteps("first moves", {
                                // Before any rest, "Acerca de..." and "Salir" show no hot look.
                                {Event::Move, 130, 100, {}, None, true, false, false},
                                {Event::Move, 200, 100, {}, None, true, false, false},
                                {Event::Move, 40, 30, {}, None, false, false, true}, // banner: hand, nothing else
                                {Event::Move,
                                 5,
                                 130,
                                 {{A, Look::Resting}, {R, Look::Resting}, {S, Look::Resting}},
                                 None,
                                 false,
                                 true,
                                 false},
                                {Event::Move, 130, 100, {{A, Look::Hot}}, None, true, false, false},
                                {Event::Move, 0xFFFF, 0xFFFF, {{A, Look::Resting}}, None, false, true, false},
                                {Event::Paint, 0, 0, {{R, Look::Plain}, {A, Look::Plain}, {S, Look::Plain}}, None},
                                // Every paint lets "Restaurar" turn hot at once.
                                {Event::Move, 57, 100, {{R, Look::Hot}}, None, true, false, false},
                            });
}

// The size of part index out of count parts, and the size of the first part.
struct SizeCase {
    unsigned long long size, first;
    unsigned index, count;
    SizeFault fault;
};

TEST(RestorerPartSet, SizesMustFitTheSet) {
    // A part that is not the last must equal the first. The last may be smaller but not larger. A
    // size of 0 is Empty in every position, even when the first is 0 too. With one part, part 0 is
    // both first and last. The 64-bit rows show why: 0x1FFFFFFFE and 0xFFFFFFFE agree in their low
    // 32 bits, and 0x100000000 has low bits of 0, so a 32-bit comparison would pass or misjudge
    // them.
    const SizeCase cases[] = {
        {100, 100, 0, 3, SizeFault::None},
        {100, 100, 1, 3, SizeFault::None},
        {40, 100, 2, 3, SizeFault::None},
        {100, 100, 2, 3, SizeFault::None},
        {99, 100, 1, 3, SizeFault::DiffersFromFirst},
        {101, 100, 1, 3, SizeFault::DiffersFromFirst},
        {101, 100, 2, 3, SizeFault::LastLarger},
        {0, 100, 2, 3, SizeFault::Empty},
        {0, 0, 0, 3, SizeFault::Empty},
        {7, 7, 0, 1, SizeFault::None},
        {0, 0, 0, 1, SizeFault::Empty},
        {0x7FFFFFFFull, 0x7FFFFFFFull, 1, 2, SizeFault::None},
        {0x80000000ull, 0x80000000ull, 0, 2, SizeFault::None},
        // Parts up to 4 GiB - 1 byte, compared in 64 bits: no size wraps into another.
        {0xFFFFFFFFull, 0xFFFFFFFFull, 1, 3, SizeFault::None},
        {0x1FFFFFFFEull, 0xFFFFFFFEull, 1, 3, SizeFault::DiffersFromFirst},
        {0x100000000ull, 0xFFFFFFFFull, 2, 3, SizeFault::LastLarger},
        {0x100000000ull, 0x100000000ull, 1, 3, SizeFault::None},
        {0x1ull, 0x100000001ull, 2, 3, SizeFault::None},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(CheckPartSize(c.size, c.first, c.index, c.count), c.fault)
            << c.size << " of " << c.first << ", part " << c.index << " of " << c.count;
}

// A signed count becomes an unsigned number of parts. Zero and every negative value, INT_MIN
// included, give 0, and INT_MAX passes through unchanged.
TEST(RestorerPartSet, CountsOfZeroOrLessJoinNothing) {
    EXPECT_EQ(PartsToJoin(3), 3u);
    EXPECT_EQ(PartsToJoin(0), 0u);
    EXPECT_EQ(PartsToJoin(-1), 0u);
    EXPECT_EQ(PartsToJoin(-2147483647 - 1), 0u);
    EXPECT_EQ(PartsToJoin(2147483647), 2147483647u);
}

TEST(RestorerText, PartNamesAndBounds) {
    wchar_t buffer[32];
    {
        TextBuilder name(buffer, std::size(buffer));
        // The part name is the file name, a point and the index in decimal.
        MakePartName(name, L"datos.zip", 0);
        EXPECT_STREQ(name.Text(), L"datos.zip.0");
    }
    {
        TextBuilder name(buffer, std::size(buffer));
        MakePartName(name, L"x", 4294967295u);
        EXPECT_STREQ(name.Text(), L"x.4294967295");
    }
    {
        TextBuilder name(buffer, std::size(buffer));
        MakePartName(name, L"x", 701);
        EXPECT_STREQ(name.Text(), L"x.701");
    }
    // Six units hold five characters and the terminator. Text that does not fit is cut, and Length
    // counts only what was kept.
    wchar_t small[6];
    TextBuilder cut(small, std::size(small));
    cut.Add(L"abc").Add(L"defgh");
    EXPECT_STREQ(cut.Text(), L"abcde");
    EXPECT_EQ(cut.Length(), 5u);
}

TEST(RestorerText, DecimalsOfSixtyFourBits) {
    // The full 64-bit range: 4294967296 is one past the largest 32-bit value, and 4831838208 is
    // 4.5 × 2^30.
    const struct {
        uint64_t value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {10, L"10"},
        {4294967295ull, L"4294967295"},
        {4294967296ull, L"4294967296"},
        {4831838208ull, L"4831838208"},
        {10000000000000000000ull, L"10000000000000000000"},
        {18446744073709551615ull, L"18446744073709551615"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[32];
        TextBuilder text(buffer, std::size(buffer));
        text.AddDecimal(c.value);
        EXPECT_STREQ(text.Text(), c.text);
    }
}

// The check block as the writer lays it out: marker, version, zero, size, CRC-32, zero; little-endian.
struct CheckBytes {
    // Zeroed, so every byte the helpers do not set stays 0, as the block's zero fields require.
    unsigned char bytes[restorer_image::kCheckBlockSize] = {};

    // Copies exactly eight bytes with no terminator, overwriting only the marker field.
    CheckBytes& Marker(const char* marker) {
        std::memcpy(bytes, marker, 8);
        return *this;
    }
    // Writes width bytes, least significant first; at + width must stay within the block.
    CheckBytes& Value(unsigned at, uint64_t value, unsigned width) {
        for (unsigned i = 0; i < width; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
        return *this;
    }
    // Built by hand rather than with PutCheckBlock, so the reader is checked against a fixed
    // layout: marker at 0, version 1 at 8, size at 16 and CRC at 24.
    static CheckBytes Written(uint64_t size, uint32_t crc) {
        CheckBytes block;
        block.Marker("FXLCHECK").Value(8, 1, 4).Value(16, size, 8).Value(24, crc, 4);
        return block;
    }
};

TEST(RestorerImageCodec, CheckBlockReadOnlyWithTheMarkerAndAKnownVersion) {
    using restorer_image::BlockState;
    const restorer_image::CheckData written =
        restorer_image::ReadCheckBlock(CheckBytes::Written(0x12345678ABull, 0xCBF43926u).bytes);
    EXPECT_EQ(written.state, BlockState::Present);
    EXPECT_EQ(written.size, 0x12345678ABull);
    EXPECT_EQ(written.crc, 0xCBF43926u);

    // Presence rests on the marker and version, not on a nonzero size.
    const restorer_image::CheckData empty = restorer_image::ReadCheckBlock(CheckBytes::Written(0, 0).bytes);
    EXPECT_EQ(empty.state, BlockState::Present) << "a file of 0 bytes has check data too";
    EXPECT_EQ(empty.size, 0u);

    // Without the marker the block was never written; with it, another version is damage or another tool's.
    const struct {
        const char* title;
        CheckBytes block;
        BlockState state;
    } others[] = {
        {"all zeros", CheckBytes(), BlockState::Absent},
        {"a marker that differs in its last letter", CheckBytes::Written(5, 6).Marker("FXLCHECX"), BlockState::Absent},
        {"a lower-case marker", CheckBytes::Written(5, 6).Marker("fxlcheck"), BlockState::Absent},
        {"version 0", CheckBytes::Written(5, 6).Value(8, 0, 4), BlockState::Unreadable},
        {"version 2", CheckBytes::Written(5, 6).Value(8, 2, 4), BlockState::Unreadable},
        {"version 1 in the wrong byte", CheckBytes::Written(5, 6).Value(8, 0x01000000u, 4), BlockState::Unreadable},
    };
    for (const auto& c : others)
        EXPECT_EQ(restorer_image::ReadCheckBlock(c.block.bytes).state, c.state) << c.title;
}

// Whatever the writer puts in, the reader takes out: every block, written into a copy of the template's bytes.
TEST(RestorerImageCodec, RoundTrip) {
    using namespace restorer_image;
    // A zeroed image of the smallest size, with every block written at its own offset and read
    // back from there.
    std::vector<unsigned char> image(kImageMinimumSize, 0);
    const struct {
        int32_t count;
        uint64_t size;
        uint32_t crc;
        std::wstring name;
    } cases[] = {
        {0, 0, 0, L"vacío"},
        {3, 4831838208ull, 0xCBF43926u, L"año ñandú.txt"},
        {-1, 1, 1, L"видео.mp4"},
        {2147483647, 18446744073709551615ull, 0xFFFFFFFFu, L"日本語.bin"},
        {7, 12345, 0x01020304u, L"foto \U0001F600.jpg"},
        {1, 2, 3, std::wstring(255, L'n')},
    };
    for (const auto& c : cases) {
        PutPartCount(image.data() + kPartCountOffset, c.count);
        PutCheckBlock(image.data() + kCheckBlockOffset, c.size, c.crc);
        // ASSERT ends the test if a name is refused, since the reads below would then compare
        // leftovers.
        ASSERT_TRUE(PutNameBlock(image.data() + kNameBlockOffset, c.name.data(), static_cast<unsigned>(c.name.size())));
        EXPECT_EQ(ReadPartCount(image.data() + kPartCountOffset), c.count);
        const CheckData check = ReadCheckBlock(image.data() + kCheckBlockOffset);
        EXPECT_EQ(check.state, BlockState::Present);
        EXPECT_EQ(check.size, c.size);
        EXPECT_EQ(check.crc, c.crc);
        WideName name;
        ReadNameBlock(image.data() + kNameBlockOffset, name);
        EXPECT_EQ(name.state, BlockState::Present);
        // The length is counted in 16-bit units, so the two-unit character counts as two.
        EXPECT_EQ(name.length, c.name.size());
        EXPECT_EQ(std::wstring(name.text), c.name);
    }
    // The count is little-endian and unaligned, as it lies behind the name field's zero byte.
    PutPartCount(image.data() + kPartCountOffset, 0x01020304);
    EXPECT_EQ(image[kPartCountOffset], 0x04);
    EXPECT_EQ(image[kPartCountOffset + 3], 0x01);
    PutFieldText(image.data() + kNameFieldOffset, "abc", 3);
    // Comparing four bytes checks the zero PutFieldText writes after the three letters.
    EXPECT_EQ(std::memcmp(image.data() + kNameFieldOffset, "abc", 4), 0);
}

TEST(RestorerImageCodec, NameBlockRefusesWhatItCannotHoldAndReadsOnlyWhatIsWhole) {
    using namespace restorer_image;
    // 256 units and 0 units are both refused. The block is still all zeros afterwards, so the
    // missing marker makes the read Absent.
    unsigned char block[kNameBlockSize] = {};
    const std::wstring tooLong(256, L'x');
    EXPECT_FALSE(PutNameBlock(block, tooLong.data(), 256));
    EXPECT_FALSE(PutNameBlock(block, L"", 0));
    WideName name;
    ReadNameBlock(block, name);
    EXPECT_EQ(name.state, BlockState::Absent) << "a refused name writes nothing";

    // Each damage case starts from a fresh block holding "abc", three units long.
    auto written = [](const wchar_t* text) {
        std::vector<unsigned char> bytes(kNameBlockSize);
        PutNameBlock(bytes.data(), text, static_cast<unsigned>(std::wcslen(text)));
        return bytes;
    };
    // A byte outside the marker or version makes the block Unreadable. The length at byte 12 must
    // equal the units up to the terminator: 3 for "abc". Byte 13 set to 1 gives 256 + 3 = 259,
    // past 255. Zeroing byte kNameBlockTextAt + 2, the low byte of the 'b' unit, ends the name
    // early. A unit past the terminator, or a nonzero last byte, also fails.
    const struct {
        const char* title;
        unsigned at;
        unsigned char value;
        BlockState state;
    } damage[] = {
        {"another marker", 7, 'X', BlockState::Absent},
        {"version 2", 8, 2, BlockState::Unreadable},
        {"a length of 0", 12, 0, BlockState::Unreadable},
        {"a length longer than the name", 12, 4, BlockState::Unreadable},
        {"a length shorter than the name", 12, 2, BlockState::Unreadable},
        {"a length past 255 units", 13, 1, BlockState::Unreadable},
        {"a zero unit inside the name", kNameBlockTextAt + 2, 0, BlockState::Unreadable},
        {"a unit after the terminator", kNameBlockTextAt + 2 * 200, 'z', BlockState::Unreadable},
        {"the last unit not zero", kNameBlockSize - 1, 1, BlockState::Unreadable},
    };
    for (const auto& c : damage) {
        std::vector<unsigned char> bytes = written(L"abc");
        bytes[c.at] = c.value;
        ReadNameBlock(bytes.data(), name);
        EXPECT_EQ(name.state, c.state) << c.title;
        if (c.state != BlockState::Present) {
            // Any read that is not Present must leave an empty string, even in a WideName that
            // held a name before.
            EXPECT_EQ(name.text[0], 0) << c.title;
        }
    }
}

TEST(RestorerPartSet, RecordedSizeMustFitTheParts) {
    // With two or more parts, the recorded size must lie above first × (count − 1) and at most
    // first × count. For two parts of 100, 101 through 200 fit. With one part, any nonzero size
    // fits. For 2 × 4294967295 = 8589934590, the value 8589934591 is one byte too many.
    const struct {
        uint64_t recorded, first;
        unsigned count;
        bool fits;
    } cases[] = {
        {0, 0, 0, true},   // no parts: judged elsewhere
        {1, 100, 1, true}, // one part of any size
        {4831838208ull, 1, 1, true},
        {0, 100, 1, false},   // no file of 0 bytes has a part
        {101, 100, 2, true},  // the last part 1 byte
        {200, 100, 2, true},  // the last part full
        {100, 100, 2, false}, // the last part would be empty
        {201, 100, 2, false}, // more than two full parts
        {4831838208ull, 4294967295ull, 2, true},
        {8589934591ull, 4294967295ull, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordedSizeFitsParts(c.recorded, c.first, c.count), c.fits)
            << c.recorded << " in " << c.count << " of " << c.first;
}

TEST(RestorerPartSet, OnlyFatStopsBelowWhatARestoreWrites) {
    // FAT, FAT16 and FAT32 give 2^32 − 1. exFAT gives 0 although its name ends in "FAT", so the
    // match is not by suffix. An unknown or empty name also gives 0.
    EXPECT_EQ(LargestFileOn(L"FAT32"), 4294967295ull);
    EXPECT_EQ(LargestFileOn(L"FAT"), 4294967295ull);
    EXPECT_EQ(LargestFileOn(L"FAT16"), 4294967295ull);
    EXPECT_EQ(LargestFileOn(L"exFAT"), 0u);
    EXPECT_EQ(LargestFileOn(L"NTFS"), 0u);
    EXPECT_EQ(LargestFileOn(L""), 0u);
}

TEST(RestorerProgress, PercentOfSixtyFourBitSizes) {
    // Percents are rounded down: 2 of 3 is 66, and a byte short of the total is 99. 0 of 0 counts
    // as 100. The last rows would overflow if done were multiplied by 100 in 64 bits
    // (18446744073709551614 × 100 > 2^64), yet they still give 49 and 99.
    const struct {
        uint64_t done, total;
        unsigned percent;
    } cases[] = {
        {0, 0, 100},
        {0, 1, 0},
        {1, 1, 100},
        {1, 3, 33},
        {2, 3, 66},
        {999, 1000, 99},
        {0, 4831838208ull, 0},
        {2415919104ull, 4831838208ull, 50},
        {4831838207ull, 4831838208ull, 99}, // a byte short is never shown as done
        {4831838208ull, 4831838208ull, 100},
        {9223372036854775807ull, 18446744073709551615ull, 49},
        {18446744073709551614ull, 18446744073709551615ull, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentDone(c.done, c.total), c.percent) << c.done << L" of " << c.total;

    wchar_t buffer[64];
    TextBuilder title(buffer, std::size(buffer));
    // The title is the percent, "% - " and the given text.
    MakeProgressTitle(title, 37, L"Restaurador de datos.bin");
    EXPECT_STREQ(title.Text(), L"37% - Restaurador de datos.bin");
}

// MakeOutcome sets the fault, part and error, and the byte count and verified flag are set by
// hand. With the base name "datos.bin", parts read as "datos.bin.N".
std::wstring Describe(JoinFault fault, unsigned part, unsigned long error, uint64_t bytes, bool verified) {
    JoinOutcome outcome = MakeOutcome(fault, part, error);
    outcome.bytes = bytes;
    outcome.verified = verified;
    wchar_t buffer[2048];
    TextBuilder text(buffer, std::size(buffer));
    DescribeOutcome(text, outcome, L"datos.bin");
    return text.Text();
}

// The system's own wording of an error, as the box carries it: without the line break and the final point.
std::wstring SystemWording(unsigned long error) {
    // Language 0 lets FormatMessageW choose the language itself. If the call fails, the length is
    // 0 and the wording is empty.
    wchar_t text[512] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring wording(text, length);
    // Strips trailing CR, LF, spaces and points in any order. Stripping by length means a
    // character from inside the text is never tested.
    while (!wording.empty() && std::wcschr(L"\r\n .", wording.back()))
        wording.pop_back();
    return wording;
}

TEST(RestorerOutcomeText, EveryOutcomeInItsOwnWords) {
    const std::wstring failed = L"Se produjo un fallo a la hora de restaurar el archivo\n";
    const std::wstring denied = SystemWording(ERROR_ACCESS_DENIED);
    // Without a system wording every case quoting it would compare against a bare colon and point,
    // so the test stops here.
    ASSERT_FALSE(denied.empty());
    const struct {
        JoinFault fault;
        unsigned part;
        unsigned long error;
        uint64_t bytes;
        bool verified;
        std::wstring text;
    } cases[] = {
        {JoinFault::None, 0, 0, 0, false, L"Archivo Restaurado"},
        {JoinFault::None, 0, 0, 0, true, L"Archivo Restaurado\nSe ha comprobado que es idéntico al original."},
        {JoinFault::PartMissing, 3, ERROR_FILE_NOT_FOUND, 0, false,
         failed + L"Falta la parte \"datos.bin.3\" en esta carpeta."},
        {JoinFault::PartUnopenable, 6, ERROR_ACCESS_DENIED, 0, false,
         failed + L"No se puede abrir la parte \"datos.bin.6\": " + denied + L"."},
        {JoinFault::PartUnreadable, 1, ERROR_ACCESS_DENIED, 0, false,
         failed + L"No se puede leer la parte \"datos.bin.1\": " + denied + L"."},
        {JoinFault::PartEmpty, 2, 0, 0, false, failed + L"La parte \"datos.bin.2\" está vacía."},
        {JoinFault::PartWrongSize, 5, 0, 0, false,
         failed + L"La parte \"datos.bin.5\" no tiene el tamaño de la primera parte."},
        {JoinFault::PartLastLarger, 1, 0, 0, false, failed + L"La parte \"datos.bin.1\" es mayor que las anteriores."},
        {JoinFault::PartChanged, 0, 0, 0, false,
         failed + L"La parte \"datos.bin.0\" cambió de tamaño mientras se restauraba."},
        {JoinFault::LastPartShort, 7, 0, 1, false,
         failed + L"La parte \"datos.bin.7\" está incompleta: le falta 1 byte."},
        {JoinFault::LastPartShort, 2, 0, 4294967296ull, false,
         failed + L"La parte \"datos.bin.2\" está incompleta: le faltan 4294967296 bytes."},
        {JoinFault::LastPartLong, 7, 0, 1, false,
         failed + L"La parte \"datos.bin.7\" es más larga de lo que era: le sobra 1 byte."},
        {JoinFault::LastPartLong, 0, 0, 12, false,
         failed + L"La parte \"datos.bin.0\" es más larga de lo que era: le sobran 12 bytes."},
        {JoinFault::NoPartsForSize, 0, 0, 5000, false,
         failed + L"Este restaurador no tiene partes que unir, pero el archivo original tenía 5000 bytes."},
        {JoinFault::TargetExists, 0, ERROR_FILE_EXISTS, 0, false,
         failed + L"Ya existe un archivo \"datos.bin\" en esta carpeta."},
        {JoinFault::TargetUncreated, 0, ERROR_ACCESS_DENIED, 0, false,
         failed + L"No se puede crear el archivo \"datos.bin\": " + denied + L"."},
        {JoinFault::TargetUnwritten, 4, ERROR_ACCESS_DENIED, 0, false,
         failed + L"No se puede escribir la parte \"datos.bin.4\" en el archivo restaurado: " + denied + L"."},
        {JoinFault::Mismatch, 0, 0, 0, false,
         failed + L"El archivo restaurado no coincide con el original: alguna de las partes está dañada."},
        {JoinFault::Stopped, 0, 0, 0, false, failed + L"La restauración se ha detenido."},
        {JoinFault::NoMemory, 0, ERROR_NOT_ENOUGH_MEMORY, 0, false,
         failed + L"No se pudo reservar la memoria de la copia: " + SystemWording(ERROR_NOT_ENOUGH_MEMORY) + L"."},
        {JoinFault::NotStarted, 0, ERROR_NOT_ENOUGH_MEMORY, 0, false,
         failed + L"No se pudo poner en marcha la restauración: " + SystemWording(ERROR_NOT_ENOUGH_MEMORY) + L"."},
        {JoinFault::Unpatched, 0, 0, 0, false, failed + L"Este restaurador no tiene los datos de ningún archivo."},
        {JoinFault::CheckUnreadable, 0, 0, 0, false,
         failed + L"Los datos de comprobación de este restaurador no se pueden leer; no se ha creado ningún archivo."},
        {JoinFault::NameUnreadable, 0, 0, 0, false,
         failed + L"El nombre del archivo guardado en este restaurador no se puede leer; no se ha creado ningún "
                  L"archivo."},
        {JoinFault::TooLargeForDrive, 0, 0, 4831838208ull, false,
         failed + L"El sistema de archivos de esta unidad no admite un archivo tan grande (como máximo 4294967295 "
                  L"bytes) y el archivo restaurado tendría 4831838208 bytes."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.fault, c.part, c.error, c.bytes, c.verified), c.text);
}

} // namespace

namespace {

// Enter, Space or a mnemonic on a button does what a click does; Esc does what "Salir" does.
TEST(RestorerKeys, KeyboardClicksActAsTheButtonsDo) {
    // Each button index maps to its action, and the index one past the last maps to None.
    const struct {
        int button;
        Action action;
    } cases[] = {{kRestaurarButton, Action::Restore}, {kAcercaButton, Action::About}, {kSalirButton, Action::Close}};
    for (const auto& c : cases)
        EXPECT_EQ(ActionOfButton(c.button), c.action) << c.button;
    EXPECT_EQ(ActionOfButton(kButtonCount), Action::None);
    EXPECT_EQ(OnCancel(), Action::Close);
    // Each control's text carries its mnemonic: R, A and S.
    const wchar_t mnemonics[] = {L'R', L'A', L'S'};
    for (int i = 0; i < kButtonCount; ++i) {
        const wchar_t* mark = std::wcschr(kButtonTexts[i], L'&');
        ASSERT_NE(mark, nullptr) << i;
        EXPECT_EQ(mark[1], mnemonics[i]) << i;
    }
}

} // namespace
