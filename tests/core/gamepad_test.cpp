// A pad made by software (SDL's virtual joystick) stands in for a real one: each
// button and the stick press their keys, and the pad may come and go mid-game.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kit/backend/sdl/gamepad.h"
#include "kit/keys.h"

namespace {

using namespace kit;

// SDL's game-controller numbering.
enum {
    // The order gives the values, from PAD_A at 0 to PAD_RIGHT at 14, so an entry added or moved
    // would shift those after it.
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_GUIDE,
    PAD_START,
    PAD_LSTICK,
    PAD_RSTICK,
    PAD_LSHOULDER,
    PAD_RSHOULDER,
    PAD_UP,
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT
};
enum { AXIS_LEFTX, AXIS_LEFTY, AXIS_RIGHTX, AXIS_RIGHTY };

// Plays one frame: pending pad events are taken in first, then the pad's keys are written into a
// cleared table, so the result holds nothing but what the pad presses.
std::set<int> keys_down() {
    gamepad_process_events();
    uint8_t keys[256];
    std::memset(keys, 0, sizeof keys);
    gamepad_keys(keys);
    std::set<int> down;
    for (int i = 0; i < 256; ++i)
        if (keys[i]) down.insert(i);
    return down;
}

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gamepad_start()) GTEST_SKIP() << "SDL has no controller support here";
        ASSERT_TRUE(attach_virtual_pad());
        // Called for its event processing alone, so that the new pad is taken in before the count
        // is checked.
        keys_down();
        ASSERT_EQ(gamepads_connected(), 1);
    }
    // GoogleTest runs this even when SetUp skipped or failed, so gamepad_stop() is also called
    // after a gamepad_start() that returned false.
    void TearDown() override { gamepad_stop(); }
};

struct ButtonCase {
    int button;
    std::set<int> keys;
};

TEST_F(Gamepad, EachButtonPressesItsKeys) {
    // X stands for two keys at once, the Ctrl+A chord. The left shoulder and guide buttons must
    // press nothing.
    const ButtonCase cases[] = {
        {PAD_UP, {KEY_UP}},        {PAD_DOWN, {KEY_DOWN}}, {PAD_LEFT, {KEY_LEFT}}, {PAD_RIGHT, {KEY_RIGHT}},
        {PAD_A, {KEY_SPACE}},      {PAD_B, {KEY_Z}},       {PAD_Y, {KEY_F}},       {PAD_X, {KEY_LCONTROL, KEY_A}},
        {PAD_START, {KEY_ESCAPE}}, {PAD_BACK, {KEY_F1}},   {PAD_LSHOULDER, {}},    {PAD_GUIDE, {}},
    };
    EXPECT_TRUE(keys_down().empty());
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        set_virtual_pad_button(c.button, true);
        EXPECT_EQ(keys_down(), c.keys);
        // No new event arrives between the two calls, so the key has to come from the remembered
        // button state.
        EXPECT_EQ(keys_down(), c.keys) << "held over the next frame too";
        set_virtual_pad_button(c.button, false);
        EXPECT_TRUE(keys_down().empty());
    }
}

TEST_F(Gamepad, LeftStickIsTheArrowKeysPastHalfWay) {
    struct StickCase {
        int axis, value;
        std::set<int> keys;
    };
    // Half way is about 16384 of 32768: -20000 counts as Left, while 8000 either way is ignored.
    // The right stick presses nothing even at full tilt.
    const StickCase cases[] = {
        {AXIS_LEFTX, -32768, {KEY_LEFT}}, {AXIS_LEFTX, 32767, {KEY_RIGHT}}, {AXIS_LEFTY, -32768, {KEY_UP}},
        {AXIS_LEFTY, 32767, {KEY_DOWN}},  {AXIS_LEFTX, -20000, {KEY_LEFT}}, {AXIS_LEFTX, 8000, {}},
        {AXIS_LEFTY, -8000, {}},          {AXIS_RIGHTX, 32767, {}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " at " << c.value);
        set_virtual_pad_axis(c.axis, c.value);
        EXPECT_EQ(keys_down(), c.keys);
        // An axis keeps its value until set again, so it is centred before the next case.
        set_virtual_pad_axis(c.axis, 0);
        EXPECT_TRUE(keys_down().empty());
    }
}

TEST_F(Gamepad, UnpluggedMidGameItsHeldButtonsLetGoAndPluggedAgainItPlays) {
    set_virtual_pad_button(PAD_Y, true);
    ASSERT_EQ(keys_down(), std::set<int>{KEY_F});
    // Y is never released here; losing the pad alone must let F go.
    detach_virtual_pad();
    EXPECT_TRUE(keys_down().empty());
    EXPECT_EQ(gamepads_connected(), 0);

    ASSERT_TRUE(attach_virtual_pad());
    keys_down();
    EXPECT_EQ(gamepads_connected(), 1);
    set_virtual_pad_button(PAD_A, true);
    // The exact set also shows that F, held before the unplugging, does not come back with the new
    // pad.
    EXPECT_EQ(keys_down(), std::set<int>{KEY_SPACE});
}

}  // namespace
