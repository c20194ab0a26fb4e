// The console program's main thread while work runs elsewhere: it serves the hand-offs that the work sends to
// it (the split worker's, through the program's dispatcher), sees a stop asked, and ticks a few times a second.
#pragma once

#include "app/ConsoleStop.h"

#include <functional>
#include <string>

// Returns once done() holds. onStop runs once, on this thread, when a stop is asked (at once when it was asked
// before); tick runs about every kTickMs.
constexpr unsigned kTickMs = 250;
void ServeUntil(const std::function<bool()>& done, ConsoleStop& stop, const std::function<void()>& onStop,
                const std::function<void()>& tick);
