// The restorer's pure decisions: hit tests, how the buttons' looks follow the mouse, the part-set rules and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../src/restorer/buttons.h"
#include "../../src/restorer/part_set.h"
#include "../../src/restorer/text.h"

namespace {

struct Buttons {
    ButtonRecord records[kButtonCount] = {kStartButtons[0], kStartButtons[1], kStartButtons[2]};
};

struct HitCase {
    unsigned x, y;
    int button; // -1: none
    bool banner;
};

TEST(RestorerHitTest, EdgesCountAsInsideAndPositionsCompareUnsigned) {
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
    for (const HitCase& c : cases) {
        int hit = -1;
        for (int i = 0; i < kButtonCount; ++i)
            if (IsOverButton(b.records[i], c.x, c.y))
                hit = i;
        EXPECT_EQ(hit, c.button) << c.x << "," << c.y;
        EXPECT_EQ(IsInBannerZone(c.x, c.y), c.banner) << c.x << "," << c.y;
    }
}

enum class Event { Paint, Move, Down, Up };

struct Step {
    Event event;
    unsigned x, y;
    std::vector<Drawing> drawings;
    Action action;
    bool capture = false;
    bool release = false;
    bool hand = false;
};

std::string Describe(const Reaction& r) {
    std::string text;
    for (int i = 0; i < r.drawingCount; ++i)
        text += std::to_string(r.drawings[i].button) + ":" + std::to_string(static_cast<int>(r.drawings[i].look)) + " ";
    text += "action " + std::to_string(static_cast<int>(r.action));
    return text;
}

void RunSteps(const char* name, const std::vector<Step>& steps) {
    Buttons b;
    int index = 0;
    for (const Step& s : steps) {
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
        SCOPED_TRACE(std::string(name) + ", step " + std::to_string(index++) + ": " + Describe(r));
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

constexpr int R = kRestaurarButton, A = kAcercaButton, S = kSalirButton;
constexpr Action None = Action::None;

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
    RunSteps("pressed elsewhere", {
                                      {Event::Down, 10, 130, {}, None},
                                      {Event::Move, 57, 100, {}, None, true, false, false},
                                      {Event::Up, 57, 100, {}, None},
                                  });
}

TEST(RestorerLooks, OtherButtonsActWhereverThePressBegan) {
    RunSteps("about and exit", {
                                   {Event::Up, 100, 91, {{A, Look::Hot}}, Action::About},
                                   {Event::Up, 248, 110, {{S, Look::Hot}}, Action::Close},
                                   {Event::Down, 40, 30, {}, None}, // a press in the banner does nothing
                                   {Event::Up, 260, 66, {}, Action::OpenWebPage},
                               });
}

TEST(RestorerLooks, HotLooksNeedARestFirstExceptForRestaurar) {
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

struct SizeCase {
    unsigned long long size, first;
    unsigned index, count;
    SizeFault fault;
};

TEST(RestorerPartSet, SizesMustFitTheSet) {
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
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(CheckPartSize(c.size, c.first, c.index, c.count), c.fault)
            << c.size << " of " << c.first << ", part " << c.index << " of " << c.count;
}

TEST(RestorerPartSet, CountsOfZeroOrLessJoinNothing) {
    EXPECT_EQ(PartsToJoin(3), 3u);
    EXPECT_EQ(PartsToJoin(0), 0u);
    EXPECT_EQ(PartsToJoin(-1), 0u);
    EXPECT_EQ(PartsToJoin(-2147483647 - 1), 0u);
    EXPECT_EQ(PartsToJoin(2147483647), 2147483647u);
}

TEST(RestorerText, PartNamesAndBounds) {
    char buffer[32];
    {
        TextBuilder name(buffer, sizeof buffer);
        MakePartName(name, "datos.zip", 0);
        EXPECT_STREQ(name.Text(), "datos.zip.0");
    }
    {
        TextBuilder name(buffer, sizeof buffer);
        MakePartName(name, "x", 4294967295u);
        EXPECT_STREQ(name.Text(), "x.4294967295");
    }
    {
        TextBuilder name(buffer, sizeof buffer);
        MakePartName(name, "x", 701);
        EXPECT_STREQ(name.Text(), "x.701");
    }
    char small[6];
    TextBuilder cut(small, sizeof small);
    cut.Add("abc").Add("defgh");
    EXPECT_STREQ(cut.Text(), "abcde");
    EXPECT_EQ(cut.Length(), 5u);
}

} // namespace
