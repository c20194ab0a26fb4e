#include "splitter/Thread/EntryNames.h"

#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/RestorerEmission.h"
#include "splitter/Thread/Sidecars.h"

namespace {

// The length the system sees: the text as the file calls pass it on.
size_t Units(const std::string& text) {
    return SystemFileName(text).size();
}

} // namespace

std::vector<std::string> EntryFileNames(const std::string& fileName, int64_t partCount) {
    std::vector<std::string> names;
    // Part numbers only grow longer, so the last part has the longest name.
    if (partCount > 0)
        names.push_back(PartFileName(fileName, static_cast<int>(partCount - 1)));
    names.push_back(RestorerFileName(fileName));
    for (std::string& name : SidecarNames(fileName))
        names.push_back(std::move(name));
    return names;
}

std::optional<NameRefusal> CheckEntryNames(const std::string& folder, const std::string& fileName, int64_t partCount) {
    if (!FitsPatchBlock(fileName))
        return NameRefusal{NameProblem::RestorerFields, fileName};
    const std::vector<std::string> names = EntryFileNames(fileName, partCount);
    for (const std::string& name : names) {
        if (Units(name) > kMaxNameUnits)
            return NameRefusal{NameProblem::NameTooLong, name};
    }
    for (const std::string& name : names) {
        if (Units(folder + name) > kMaxPathUnits)
            return NameRefusal{NameProblem::PathTooLong, folder + name};
    }
    return std::nullopt;
}
