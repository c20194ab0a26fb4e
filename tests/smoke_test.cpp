/*
 * Checks only that the tests start and that a null handle yields no window.
 */
#include <gtest/gtest.h>

#include "winui/Window.h"

TEST(Smoke, RunsUnderWine) { EXPECT_EQ(winui::Window::FromHandle(nullptr), nullptr); }
