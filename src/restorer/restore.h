// The restore button's routine: joins the parts named in the patch block on a thread of its own, so the window
// stays live, and tells the user how it went.
#pragma once

#include <windows.h>

#include "common/Handle.h"

// Posted by the restore's thread to the window. wParam: the whole percent done.
constexpr UINT kRestoreProgressMessage = WM_APP + 1;
// Posted once when the restore's thread has ended.
constexpr UINT kRestoreDoneMessage = WM_APP + 2;

// Where the restore's thread handle is kept: a holder that lasts as long as the process.
void AttachRestoreThread(KernelHandle* holder);

// The caption of the restore's boxes (the maker's name); kept, not copied.
void SetBoxCaption(const wchar_t* caption);

// Starts a restore whose messages go to window; while one runs, does nothing.
void StartRestore(HWND window);
bool RestoreRunning();

// Asks the running restore to stop: it ends within a block, removes what it wrote and still posts its end.
void StopRestore();

// Waits at most timeoutMs for the running restore's thread to end.
void WaitForRestoreEnd(DWORD timeoutMs);

// On kRestoreProgressMessage: the title shows the percentage.
void OnRestoreProgress(HWND window, unsigned percent);

// On kRestoreDoneMessage: the title comes back and, unless quiet, the one box with the outcome shows (no owner
// window, only OK).
void OnRestoreDone(HWND window, bool quiet);
