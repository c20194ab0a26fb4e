// The texts a run shows outside its dialog: where it stands in the main window's status bar
// ("Archivo 2 de 5 · 1,2 GB de 4,7 GB · 180 MB/s · quedan 2 min") and the percentage before the title ("37 % · ").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A byte count in the largest unit that keeps it below 1000: bytes, KB, MB, GB, TB (of 1024), with one decimal
// below 100 ("1,2 GB", "180 MB").
std::string ByteSizeText(double bytes, char decimalSeparator);

// Seconds left as the user reads them: "quedan 45 s" (by 5 s), "quedan 2 min", "quedan 1 h 5 min" (minutes up).
std::string TimeLeftText(double seconds);

struct RunStanding {
    int file = 0;  // from 1
    int files = 0; // 0: no file count is shown
    int64_t done = 0;
    int64_t total = 0;
    std::optional<double> bytesPerSecond; // shown when there
    std::optional<double> secondsLeft;    // shown when there
};

std::string RunStatusText(const RunStanding& standing, char decimalSeparator);
std::string RunStatusText(const RunStanding& standing);

// Whole percent of total done, 0 to 99 while bytes remain.
int RunPercent(int64_t done, int64_t total);

// "37 % · ", what the title carries in front while the run goes on.
std::string RunTitlePrefix(int percent);
