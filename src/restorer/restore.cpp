#include "restore.h"
#include "../maker.h"
#include "join.h"
#include "outcome_text.h"
#include "patch_block.h"
#include "patch_image.h"
#include "progress.h"
#include "text.h"

namespace {

// The first line, a second line that names the part or file and the reason, and the system's own wording.
constexpr unsigned kMessageCapacity = 1536;
// The title field's text behind "100% - ".
constexpr unsigned kTitleCapacity = patch_block::kFieldSize + 8;
constexpr unsigned kNoPercentYet = 101;

// Kept out of the stack frames, which have no room for large arrays here.
char gMessage[kMessageCapacity];
char gTitle[kTitleCapacity];

// The running restore: its thread (null when none), the window it reports to and the stop request. The outcome
// is written by the thread before it posts its end and read by the window's thread after the thread has ended.
HANDLE gThread;
HWND gWindow;
volatile LONG gStop;
JoinOutcome gOutcome;
// The last percentage posted, kept by the restore's thread.
unsigned gLastPercent;

void OnProgress(void*, uint64_t done, uint64_t total) {
    const unsigned percent = PercentDone(done, total);
    // Only when the title would change: at most 101 messages a restore.
    if (percent != gLastPercent) {
        gLastPercent = percent;
        PostMessageA(gWindow, kRestoreProgressMessage, percent, 0);
    }
}

bool StopRequested(void*) {
    return InterlockedCompareExchange(&gStop, 0, 0) != 0;
}

JoinOutcome Restore() {
    void* buffer = VirtualAlloc(nullptr, kJoinBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (buffer == nullptr)
        return MakeOutcome(JoinFault::NoMemory, 0, GetLastError());
    const JoinObserver observer = {nullptr, OnProgress, StopRequested};
    JoinOutcome outcome =
        JoinParts(PatchedName(), PatchedPartCount(), PatchedCheck(), observer, buffer, kJoinBufferSize);
    VirtualFree(buffer, 0, MEM_RELEASE);
    return outcome;
}

DWORD WINAPI RestoreThread(void*) {
    gOutcome = Restore();
    // The window must learn of the end; a full message queue only delays it.
    while (!PostMessageA(gWindow, kRestoreDoneMessage, 0, 0) && IsWindow(gWindow))
        Sleep(50);
    return 0;
}

void ShowOutcome(const JoinOutcome& outcome) {
    TextBuilder message(gMessage, sizeof gMessage);
    DescribeOutcome(message, outcome, PatchedName());
    MessageBoxA(nullptr, message.Text(), maker::kLabel, MB_OK);
}

// A template that was never filled in: the count of -1 and a name that fills its whole field, which no file
// name does.
bool IsUnpatched() {
    if (PatchedPartCount() != -1)
        return false;
    const char* name = PatchedName();
    unsigned length = 0;
    while (length < patch_block::kFieldSize && name[length] != 0)
        ++length;
    return length == patch_block::kFieldTextSize;
}

} // namespace

void StartRestore(HWND window) {
    if (gThread != nullptr)
        return;
    if (IsUnpatched()) {
        ShowOutcome(MakeOutcome(JoinFault::Unpatched, 0, 0));
        return;
    }
    gWindow = window;
    gLastPercent = kNoPercentYet;
    InterlockedExchange(&gStop, 0);
    DWORD id = 0;
    gThread = CreateThread(nullptr, 0, RestoreThread, nullptr, 0, &id);
    if (gThread == nullptr)
        ShowOutcome(MakeOutcome(JoinFault::NotStarted, 0, GetLastError()));
}

bool RestoreRunning() {
    return gThread != nullptr;
}

void StopRestore() {
    InterlockedExchange(&gStop, 1);
}

void WaitForRestoreEnd(DWORD timeoutMs) {
    if (gThread != nullptr)
        WaitForSingleObject(gThread, timeoutMs);
}

void OnRestoreProgress(HWND window, unsigned percent) {
    if (gThread == nullptr)
        return; // a late message of a restore that has ended
    TextBuilder title(gTitle, sizeof gTitle);
    MakeProgressTitle(title, percent, PatchedTitle());
    SetWindowTextA(window, title.Text());
}

void OnRestoreDone(HWND window, bool quiet) {
    if (gThread == nullptr)
        return;
    // The thread has posted its last message and is returning.
    WaitForSingleObject(gThread, INFINITE);
    CloseHandle(gThread);
    gThread = nullptr;
    SetWindowTextA(window, PatchedTitle());
    if (!quiet)
        ShowOutcome(gOutcome);
}
