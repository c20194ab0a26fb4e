// The one box a restore ends with: its text for every outcome.
#pragma once

#include "restorer/join.h"
#include "restorer/text.h"

// The completion message, with a second line when the file was proven equal to the original; or the failure
// message with a second line that names the part or file and says what happened.
void DescribeOutcome(TextBuilder& out, const JoinOutcome& outcome, const wchar_t* fileName);
