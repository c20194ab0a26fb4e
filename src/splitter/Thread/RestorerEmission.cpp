#include "splitter/Thread/RestorerEmission.h"

// The restorer template is not carried by the splitter yet: nothing is written beside the parts.
std::optional<SplitFailure> EmitRestorer(const std::string&, const std::string&, int) {
    return std::nullopt;
}
