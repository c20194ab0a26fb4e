// The "Unir" page: a set of parts found from one of its parts or its checksum file, what was found shown with
// every problem named, a destination, and the join started behind the progress dialog.
#include "splitter/Main/Main.h"

#include "splitter/JoinTexts.h"
#include "splitter/Messages.h"
#include "splitter/Thread/PartNaming.h"
#include "winui/FolderBrowser.h"

namespace {

using C = MainControl;

const char kOpenPicture[] = "MAIN_OPEN";
// The most problems the page lists; the others are counted.
constexpr size_t kProblemsShown = 5;

std::string Bytes(uint64_t bytes) {
    return GroupedNumber(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace

void TMainForm::CreateJoinPage() {
    auto at = [this](MainControl control, auto& window, auto&&... settings) {
        return CreateAt(control, window, settings...);
    };
    auto text = MainLayoutText;
    auto hint = MainLayoutHint;
    // In Tab order: the file, the destination, the join.
    at(C::JoinFileEdt, JoinFileEdt, true);
    at(C::JoinFindBtn, JoinFindBtn, text(C::JoinFindBtn));
    JoinFindBtn.LoadGlyph(kOpenPicture);
    JoinFindBtn.SetHint(hint(C::JoinFindBtn));
    JoinFindBtn.SetAccessibleName(hint(C::JoinFindBtn));
    at(C::JoinDestEdt, JoinDestEdt, true);
    at(C::JoinDestBtn, JoinDestBtn, text(C::JoinDestBtn));
    JoinDestBtn.LoadGlyph(kOpenPicture);
    JoinDestBtn.SetHint(hint(C::JoinDestBtn));
    JoinDestBtn.SetAccessibleName(hint(C::JoinDestBtn));
    at(C::JoinBtn, JoinBtn, text(C::JoinBtn));
    JoinBtn.SetHint(hint(C::JoinBtn));

    at(C::JoinFoundBox, JoinFoundBox, text(C::JoinFoundBox));
    JoinFoundBox.SetColor(winui::Colour::Page);
    for (MainControl label : {C::JoinNameCap, C::JoinNameLbl, C::JoinCountCap, C::JoinCountLbl, C::JoinTotalCap,
                              C::JoinTotalLbl, C::JoinPartCap, C::JoinPartLbl, C::JoinCheckCap, C::JoinCheckLbl,
                              C::JoinProblemsCap, C::JoinProblemsLbl, C::JoinFileLbl, C::JoinDestLbl}) {
        auto& window = static_cast<winui::Label&>(*WindowOf(label));
        at(label, window, text(label));
        window.SetTransparent(true);
        // Names are data: an ampersand in one is no accelerator.
        window.SetShowAccelChar(false);
    }
    at(C::JoinBevel, JoinBevel, winui::Bevel::Shape::TopLine, winui::Bevel::Style::Raised);
    JoinDialog.Filter = "Partes y sumas SHA-256 (*.0*; *.1*; … *.9*; *.sha256; *.sha256sum)|"
                        "*.0*;*.1*;*.2*;*.3*;*.4*;*.5*;*.6*;*.7*;*.8*;*.9*;*.sha256;*.sha256sum|"
                        "Todos los Archivos (*.*)|*.*";
    JoinBtn.SetEnabled(false);
    JoinDestBtn.SetEnabled(false);
}

void TMainForm::JoinFindBtnClick() {
    if (JoinDialog.InitialDir.empty())
        JoinDialog.InitialDir = OpenDialog1.InitialDir;
    if (!JoinDialog.Execute(hwnd_))
        return;
    TakeJoinFile(JoinDialog.FileName);
}

void TMainForm::TakeJoinFile(const std::string& path) {
    JoinFileEdt.SetText(path);
    JoinDialog.FileName = path;
    FJoinSet = FindJoinSet(path);
    if (FJoinSet)
        JoinDestEdt.SetText(FJoinSet->folder);
    ShowJoinSet();
}

// What was found, every problem named; "Unir" only for a whole set.
void TMainForm::ShowJoinSet() {
    if (!FJoinSet) {
        for (winui::Label* value : {&JoinNameLbl, &JoinCountLbl, &JoinTotalLbl, &JoinPartLbl, &JoinCheckLbl})
            value->SetCaption("...");
        JoinProblemsLbl.SetCaption(MessageText(Message::JoinNoSet));
        JoinDestEdt.SetText("");
        JoinBtn.SetEnabled(false);
        JoinDestBtn.SetEnabled(false);
        return;
    }
    const JoinSet& set = *FJoinSet;
    JoinNameLbl.SetCaption(set.fileName);
    std::string count = GroupedNumber(static_cast<uint64_t>(set.count));
    if (set.count >= 1)
        count += " (" + set.PartName(set.first) + " … " + set.PartName(set.first + set.count - 1) + ")";
    JoinCountLbl.SetCaption(count);
    JoinTotalLbl.SetCaption(Bytes(set.totalSize));
    JoinPartLbl.SetCaption(Bytes(set.partSize));
    JoinCheckLbl.SetCaption(JoinCheckText(set));
    const std::string problems = JoinProblemsText(set, kProblemsShown);
    JoinProblemsLbl.SetCaption(problems.empty() ? MessageText(Message::JoinNoProblems) : problems);
    JoinBtn.SetEnabled(set.Whole());
    JoinDestBtn.SetEnabled(true);
}

void TMainForm::JoinDestBtnClick() {
    if (!FJoinSet)
        return;
    if (std::optional<std::string> folder =
            winui::BrowseForFolder(MessageWith(Message::JoinChooseFolder, FJoinSet->fileName)))
        JoinDestEdt.SetText(WithTrailingBackslash(*folder));
}

void TMainForm::JoinBtnClick() {
    if (!FJoinSet || !FJoinSet->Whole() || !FRunJoin || FRunOn)
        return;
    // The parts may have changed since they were found: the join takes them as they are now, into the
    // destination shown.
    const std::string destination = JoinDestEdt.Text().empty() ? FJoinSet->folder : JoinDestEdt.Text();
    TakeJoinFile(JoinFileEdt.Text());
    JoinDestEdt.SetText(destination);
    if (!FJoinSet || !FJoinSet->Whole())
        return;
    FRunOn = true;
    FRunJoin(*FJoinSet, destination);
    FRunOn = false;
    // What is there now is shown again, the destination kept.
    TakeJoinFile(JoinFileEdt.Text());
    JoinDestEdt.SetText(destination);
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        Close();
    }
}
