#include "splitter/Thread/JoinControl.h"

JoinControl::JoinControl() : wake_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void JoinControl::RequestStop() {
    stop_.store(true);
    if (wake_.IsOpen())
        SetEvent(wake_.Get());
}

void JoinControl::RequestPause() {
    pause_.store(true);
}

void JoinControl::RequestResume() {
    pause_.store(false);
    if (wake_.IsOpen())
        SetEvent(wake_.Get());
}

bool JoinControl::CheckPoint() {
    while (!stop_.load()) {
        if (!pause_.load())
            return true;
        // Reset before looking again, so a resume or stop that lands in between still wakes the wait.
        if (!wake_.IsOpen()) {
            Sleep(50);
            continue;
        }
        ResetEvent(wake_.Get());
        if (stop_.load() || !pause_.load())
            continue;
        WaitForSingleObject(wake_.Get(), INFINITE);
    }
    return false;
}
