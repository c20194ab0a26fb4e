// The splitter as its start-up wires it (the main window, the progress dialog on top of it, the worker with the
// real restorer emission), driven in the test's process: files picked through the real open dialog, sizes
// typed, real clicks on Add and Split, and every box read and answered. Only the folder question is scripted.
#pragma once

#include "main_window_driver.h"
#include "split_fixture.h"
#include "splitter/Main/Main.h"
#include "splitter/Partir/Partir.h"
#include "winui/Application.h"
#include "winui/UiDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace faults {

class WholeProgram {
public:
    WholeProgram()
        : partir(form, form.ArchivosList, [this](int panel, const std::string& text) {
              form.StatusBar1.SetPanelText(panel, text);
              if (panel == 0)
                  ++ends;
          }) {
        form.SetPartirFrm([this] { partir.ShowModal(); }, [this] { partir.StopRun(); });
        form.SetJoinRunner(
            [this](const JoinSet& set, const std::string& destination) { partir.ShowJoinModal(set, destination); });
        SetProbe({});
        form.Show();
        script = std::make_unique<main_test::DialogScript>(GetCurrentThreadId());
        main_test::Settle();
    }
    ~WholeProgram() { script->Stop(); }
    WholeProgram(const WholeProgram&) = delete;
    WholeProgram& operator=(const WholeProgram&) = delete;

    // Once per process, before the first window.
    static void Start() {
        winui::Application::Instance().Initialize();
        winui::UiDispatcher::Main();
    }

    // The worker of the next run answers its folder question from `prompts` and calls probe at its points.
    void SetProbe(std::function<void(const SplitProbe&)> probe) {
        SplitWorkerOptions options;
        options.prompts = &prompts;
        options.probe = std::move(probe);
        partir.SetWorkerOptions(std::move(options));
    }

    // Picks a file with the picking button and the open dialog; then types the part size and clicks Add.
    // True when the script saw every dialog it expected.
    bool Add(const std::string& path, const std::string& sizeText, std::vector<int> boxAnswers = {}) {
        script->Open(path);
        test_input::MessageClick(form.FindFileBtn.hwnd());
        if (!test_support::PumpUntil([&] { return script->AllDone(); }))
            return false;
        main_test::Settle();
        form.ComboBox1.SetText("");
        main_test::Type(form.ComboBox1.EditHandle(), sizeText);
        for (int answer : boxAnswers)
            script->Box(answer);
        test_input::MessageClick(form.AddBtn.hwnd());
        bool done = test_support::PumpUntil([&] { return script->AllDone(); });
        main_test::Settle();
        return done;
    }

    // Clicks Split; the run ends inside the click. boxAnswers answer the boxes that come up by then.
    bool Split(std::vector<int> boxAnswers = {}, int timeoutMs = 120000) {
        for (int answer : boxAnswers)
            script->Box(answer);
        test_input::MessageClick(form.SplitBtn.hwnd());
        bool done = test_support::PumpUntil([&] { return script->AllDone(); }, timeoutMs);
        main_test::Settle();
        return done;
    }

    // Texts of the boxes answered so far; boxes nobody expected start with "unexpected".
    std::vector<std::string> Boxes() { return script->BoxTexts(); }

    TMainForm form;
    TPartirFrm partir;
    split_test::ScriptedPrompts prompts;
    std::unique_ptr<main_test::DialogScript> script;
    int ends = 0; // runs of the end-of-job routine, seen by its reset of status panel 0
};

} // namespace faults
