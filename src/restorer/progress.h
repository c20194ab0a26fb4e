// How far a restore has come, as the window's title shows it.
#pragma once

#include <stdint.h>

#include "restorer/text.h"

// Whole percent of total done: 0 to 99 while bytes remain, 100 once done reaches total (a total of 0 is done).
unsigned PercentDone(uint64_t done, uint64_t total);

// The title while a restore runs: the percentage, then the title field's text.
void MakeProgressTitle(TextBuilder& out, unsigned percent, const wchar_t* title);
