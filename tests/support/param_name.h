// The name of a parameterised test's case, from its title: letters and digits kept, every other character '_'.
#pragma once

#include <cctype>
#include <string>

namespace test_support {

// For INSTANTIATE_TEST_SUITE_P: [](const auto& info) { return ParamName(info.param.title); }
inline std::string ParamName(const char* title) {
    std::string name;
    for (const char* p = title; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

} // namespace test_support
