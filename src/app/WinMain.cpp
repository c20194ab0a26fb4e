// Start-up of Fragmo XL: the application object, the main window, the progress dialog, the message loop.
#include "maker.h"
#include "splitter/Main/Main.h"
#include "splitter/Partir/Partir.h"
#include "winui/Application.h"

#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    try {
        winui::Application& application = winui::Application::Instance();
        application.Initialize();
        application.SetTitle(maker::kProduct);
        // The first window created is the application's main window; closing it ends the program.
        TMainForm MainForm;
        TPartirFrm PartirFrm(MainForm, MainForm.ArchivosList,
                             [&MainForm](int panel, const std::string& text) { MainForm.SetStatusText(panel, text); });
        MainForm.SetPartirFrm([&PartirFrm] { PartirFrm.ShowModal(); }, [&PartirFrm] { PartirFrm.StopRun(); });
        // Files named on the command line (Send To, "Open with") are taken as dropped on the window.
        MainForm.TakeFilesWhenShown(winui::CommandLineArguments());
        int code = application.Run(MainForm);
        // A quit message can end the loop in the middle of a run: the worker stops before the windows go.
        PartirFrm.EndRun();
        return code;
    } catch (...) {
        // Nothing may leave the program's entry; a failure to start ends it with a code.
        return 1;
    }
}
