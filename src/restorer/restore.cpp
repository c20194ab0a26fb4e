#include "restorer/restore.h"
#include "restorer/join.h"
#include "restorer/names.h"
#include "restorer/outcome_text.h"
#include "restorer/patch_image.h"
#include "restorer/progress.h"
#include "restorer/taskbar.h"
#include "restorer/text.h"

namespace {

// The first line, a second line that names the part or file and the reason, and the system's own wording.
constexpr unsigned kMessageCapacity = 1536;
// The title behind "100% - ".
constexpr unsigned kTitleCapacity = restorer_image::kFieldSize + 32;
constexpr unsigned kNoPercentYet = 101;
// How often the title may change: each change costs the window system a few milliseconds (about 6 under wine), as
// much as copying several megabytes, so a short restore changes it seldom or never.
constexpr DWORD kTitleIntervalMs = 250;

// Kept out of the stack frames, which have no room for large arrays here.
wchar_t gMessage[kMessageCapacity];
wchar_t gTitle[kTitleCapacity];
const wchar_t* gCaption = L"";

// The running restore: its thread (none when no restore runs; owned by the program's entry, whose frame lasts as
// long as the process), the window it reports to and the stop request. The outcome is written by the thread before
// it posts its end and read by the window's thread after the thread has ended.
KernelHandle* gThread;
HWND gWindow;
volatile LONG gStop;
JoinOutcome gOutcome;
// The last percentage posted and when, kept by the restore's thread.
unsigned gLastPercent;
DWORD gLastTitleTick;

void OnProgress(void*, uint64_t done, uint64_t total) {
    const unsigned percent = PercentDone(done, total);
    // Only when the title would change, and at most four times a second.
    const DWORD now = GetTickCount();
    if (percent != gLastPercent && now - gLastTitleTick >= kTitleIntervalMs) {
        gLastPercent = percent;
        gLastTitleTick = now;
        PostMessageW(gWindow, kRestoreProgressMessage, percent, 0);
    }
}

bool StopRequested(void*) {
    return InterlockedCompareExchange(&gStop, 0, 0) != 0;
}

JoinOutcome Restore() {
    if (Folder()[0] == 0)
        return MakeOutcome(JoinFault::TargetUncreated, 0, ERROR_PATH_NOT_FOUND);
    void* buffer = VirtualAlloc(nullptr, kJoinBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (buffer == nullptr)
        return MakeOutcome(JoinFault::NoMemory, 0, GetLastError());
    const JoinObserver observer = {nullptr, OnProgress, StopRequested};
    JoinOutcome outcome =
        JoinParts(Folder(), FileName(), PatchedPartCount(), PatchedCheck(), observer, buffer, kJoinBufferSize);
    VirtualFree(buffer, 0, MEM_RELEASE);
    return outcome;
}

DWORD WINAPI RestoreThread(void*) {
    gOutcome = Restore();
    // The window must learn of the end; a full message queue only delays it.
    while (!PostMessageW(gWindow, kRestoreDoneMessage, 0, 0) && IsWindow(gWindow))
        Sleep(50);
    return 0;
}

void ShowOutcome(const JoinOutcome& outcome) {
    TextBuilder message(gMessage, kMessageCapacity);
    DescribeOutcome(message, outcome, FileName());
    MessageBoxW(nullptr, message.Text(), gCaption, MB_OK);
}

// A template that was never filled in: the count of -1 and a name that fills its whole field, which no file
// name does.
bool IsUnpatched() {
    if (PatchedPartCount() != -1)
        return false;
    const char* name = PatchedNameField();
    unsigned length = 0;
    while (length < restorer_image::kFieldSize && name[length] != 0)
        ++length;
    return length == restorer_image::kFieldTextSize;
}

} // namespace

void SetBoxCaption(const wchar_t* caption) {
    gCaption = caption;
}

void AttachRestoreThread(KernelHandle* holder) {
    gThread = holder;
    UseTaskbarCalls(&kShellTaskbarCalls);
}

void StartRestore(HWND window) {
    if (gThread->IsOpen())
        return;
    if (IsUnpatched()) {
        ShowOutcome(MakeOutcome(JoinFault::Unpatched, 0, 0));
        return;
    }
    if (!NameReadable()) {
        ShowOutcome(MakeOutcome(JoinFault::NameUnreadable, 0, 0));
        return;
    }
    gWindow = window;
    gLastPercent = kNoPercentYet;
    gLastTitleTick = GetTickCount();
    InterlockedExchange(&gStop, 0);
    DWORD id = 0;
    *gThread = KernelHandle(CreateThread(nullptr, 0, RestoreThread, nullptr, 0, &id));
    if (!gThread->IsOpen())
        ShowOutcome(MakeOutcome(JoinFault::NotStarted, 0, GetLastError()));
}

bool RestoreRunning() {
    return gThread->IsOpen();
}

void StopRestore() {
    InterlockedExchange(&gStop, 1);
}

void WaitForRestoreEnd(DWORD timeoutMs) {
    if (gThread->IsOpen())
        WaitForSingleObject(gThread->Get(), timeoutMs);
}

void OnRestoreProgress(HWND window, unsigned percent) {
    if (!gThread->IsOpen())
        return; // a late message of a restore that has ended
    TextBuilder title(gTitle, kTitleCapacity);
    MakeProgressTitle(title, percent, WindowTitle());
    SetWindowTextW(window, title.Text());
    TaskbarRestoreProgress(window, percent);
}

void OnRestoreDone(HWND window, bool quiet) {
    if (!gThread->IsOpen())
        return;
    // The thread has posted its last message and is returning.
    WaitForSingleObject(gThread->Get(), INFINITE);
    gThread->Close();
    SetWindowTextW(window, WindowTitle());
    // The window that closes once the restore has ended calls for nobody. A restore the user stopped has not
    // failed.
    if (!quiet) {
        TaskbarRestoreEnded(window, gOutcome.fault != JoinFault::None && gOutcome.fault != JoinFault::Stopped);
        ShowOutcome(gOutcome);
    }
    TaskbarRestoreClosed(window);
}
