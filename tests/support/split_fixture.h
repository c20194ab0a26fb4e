// A batch list, a progress bar and a UI thread (the test's own) for running the real split worker.
#pragma once

#include "ui_test_support.h"
#include "splitter/Thread/ThreadFragmo.h"
#include "winui/KernelHandle.h"
#include "winui/ListView.h"
#include "winui/ProgressBar.h"
#include "winui/Text.h"
#include "winui/UiDispatcher.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace split_test {

// Answers the worker's questions from a script and records what was asked.
class ScriptedPrompts : public SplitPrompts {
public:
    std::deque<std::optional<std::string>> folders; // one per ChooseFolder
    std::deque<int> answers;                        // one per AskNoFolder
    std::vector<std::string> captions;
    int questions = 0;

    std::optional<std::string> ChooseFolder(const std::string& caption) override {
        std::lock_guard<std::mutex> guard(lock_);
        captions.push_back(caption);
        if (folders.empty())
            return std::nullopt;
        auto folder = folders.front();
        folders.pop_front();
        return folder;
    }
    int AskNoFolder() override {
        std::lock_guard<std::mutex> guard(lock_);
        ++questions;
        if (answers.empty())
            return IDCANCEL;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }

private:
    std::mutex lock_;
};

// Holds the worker at one place until the test lets it go, so requests land exactly there: the worker arrives
// and waits until the test opens the gate, never longer than the test's own deadline.
class Gate {
public:
    Gate()
        : arrived_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), open_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Gate() { Open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Worker side.
    void Arrive() {
        SetEvent(arrived_.Get());
        WaitForSingleObject(open_.Get(), 30000);
    }
    bool WaitArrived(DWORD ms = 20000) { return WaitForSingleObject(arrived_.Get(), ms) == WAIT_OBJECT_0; }
    bool Reached() { return WaitArrived(0); }
    void Open() { SetEvent(open_.Get()); }

private:
    winui::KernelHandle arrived_;
    winui::KernelHandle open_;
};

struct RestorerCall {
    std::string folder;
    std::string fileName;
    int partCount;
    FileCheck check;
};

class SplitFixture {
public:
    SplitFixture() {
        host_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 640, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        list.Create(host_, 0, 0, 600, 150);
        list.AddColumn("Archivo a Partir", 250, winui::ListView::Align::Left);
        list.AddColumn("Tamaño de las partes", 130, winui::ListView::Align::Center);
        list.AddColumn("Tamaño total", 100, winui::ListView::Align::Center);
        list.AddColumn("Nº de Partes a Generar", 130, winui::ListView::Align::Center);
        bar.Create(host_, 0, 160, 330, 16);
    }
    ~SplitFixture() {
        list.Destroy();
        bar.Destroy();
        DestroyWindow(host_);
    }
    SplitFixture(const SplitFixture&) = delete;
    SplitFixture& operator=(const SplitFixture&) = delete;

    // Appends a batch entry the way the main window writes it.
    void AddEntry(const std::string& path, double partSize) { AddEntryText(path, winui::FormatGeneral(partSize)); }
    void AddEntryText(const std::string& path, const std::string& partSizeText) {
        int row = list.AddRow(path);
        list.SetSubItem(row, 0, partSizeText);
    }

    // Options wired to the scripted prompts and a recording restorer step.
    SplitWorkerOptions Options() {
        SplitWorkerOptions options;
        options.prompts = &prompts;
        options.ui = &ui;
        options.emitRestorer = [this](const std::string& folder, const std::string& fileName, int partCount,
                                      const FileCheck& check) -> std::optional<SplitFailure> {
            std::lock_guard<std::mutex> guard(lock_);
            restorers.push_back({folder, fileName, partCount, check});
            return restorerFailure;
        };
        options.writeSidecars = [this](const std::string& folder, const std::string& fileName, int partCount,
                                       const FileCheck& check) -> std::optional<SplitFailure> {
            std::lock_guard<std::mutex> guard(lock_);
            sidecars.push_back({folder, fileName, partCount, check});
            return sidecarFailure;
        };
        return options;
    }

    TThreadFragmo* Start(SplitWorkerOptions options) {
        return StartSplitWorker(
            list, bar,
            [this](TThreadFragmo& sender) {
                ++handlerRuns;
                handlerThread = GetCurrentThreadId();
                report = sender.Report();
            },
            std::move(options));
    }

    // Runs one whole split and returns once the termination handler has run.
    bool Run() { return Run(Options()); }
    bool Run(SplitWorkerOptions options) {
        Start(std::move(options));
        return WaitForEnd();
    }
    bool WaitForEnd() {
        bool ended = test_support::PumpUntil([this] { return handlerRuns.load() > 0; }, 60000);
        test_support::PumpUntil([] { return false; }, 20); // anything queued behind it must not run it again
        return ended;
    }

    std::vector<RestorerCall> Restorers() {
        std::lock_guard<std::mutex> guard(lock_);
        return restorers;
    }

    // The calls of the step after the restorer, which writes the checksum and the joiners.
    std::vector<RestorerCall> Sidecars() {
        std::lock_guard<std::mutex> guard(lock_);
        return sidecars;
    }

    winui::UiDispatcher ui;
    winui::ListView list;
    winui::ProgressBar bar;
    ScriptedPrompts prompts;
    std::optional<SplitFailure> restorerFailure;
    std::optional<SplitFailure> sidecarFailure;
    std::atomic<int> handlerRuns{0};
    std::atomic<DWORD> handlerThread{0};
    SplitReport report;

private:
    HWND host_ = nullptr;
    std::mutex lock_;
    std::vector<RestorerCall> restorers;
    std::vector<RestorerCall> sidecars;
};

// The CRC-32 of bytes by the plain bit-by-bit rule of zip, as a reference for the worker's.
inline uint32_t ReferenceCrc(const std::vector<char>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Checks that the parts in folder rebuild the source's bytes exactly, with no part beyond the last.
inline ::testing::AssertionResult PartsMatch(const std::string& baseName, const std::vector<char>& source, int r,
                                             int count) {
    for (int n = 0; n < count; ++n) {
        std::vector<char> part = test_support::ReadBytes(baseName + "." + std::to_string(n));
        size_t begin = static_cast<size_t>(n) * static_cast<size_t>(r);
        size_t end = std::min(source.size(), begin + static_cast<size_t>(r));
        if (part.size() != end - begin)
            return ::testing::AssertionFailure() << "part " << n << " has " << part.size() << " bytes";
        if (!std::equal(part.begin(), part.end(), source.begin() + static_cast<std::ptrdiff_t>(begin)))
            return ::testing::AssertionFailure() << "part " << n << " differs from the source";
    }
    if (test_support::Exists(baseName + "." + std::to_string(count)))
        return ::testing::AssertionFailure() << "an extra part " << count << " exists";
    return ::testing::AssertionSuccess();
}

} // namespace split_test
