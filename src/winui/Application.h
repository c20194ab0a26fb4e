// The application object: one per process. Owns the hidden application window (the owner of every form and
// box, and the task bar's entry under the application's title) and runs the message loop.
#pragma once

#include "winui/Window.h"

#include <string>
#include <vector>

namespace winui {

// The arguments of the process's command line after the program's own name, exactly as the system gives them.
std::vector<std::string> CommandLineArguments();

class Form;

class Application {
public:
    static Application& Instance();

    // Initialises the common controls and creates the hidden application window.
    void Initialize();
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    HWND Handle() const;

    // Shows the main form and runs the message loop until it is closed; returns the quit code.
    int Run(Form& mainForm);
    Form* MainForm() const { return mainForm_; }

    // Minimises the application: its windows leave the screen and its task-bar entry stays.
    void Minimize();
    // Brings the application back from the task bar: its windows as they were, none left minimised, and the
    // window that was active last active again.
    void Restore();

    // Application-modal box owned by the hidden application window; returns IDOK, IDYES, ...
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags);

    // The form that last became active (stays the same while another program or a box is active).
    Form* ActiveForm() const { return activeForm_; }

    // Called by forms: a form was activated or has gone. Returns true when the activation came from another
    // form of the application, which is when the form's activation event runs.
    bool NoteActivated(Form& form);
    void NoteGone(Form& form);

    // Gives the active form the first look at a message of the loop (dialog keys).
    bool PreTranslate(MSG& msg);

private:
    Application() = default;
    // Activates the window of the application that was active last, when it can take input.
    void ActivateLastWindow();
    class HiddenWindow;
    std::string title_;
    HiddenWindow* window_ = nullptr;
    Form* mainForm_ = nullptr;
    Form* activeForm_ = nullptr;
};

} // namespace winui
