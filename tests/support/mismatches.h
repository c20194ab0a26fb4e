// Differences found by a randomized comparison: the first few reported in full, the rest counted, and the count
// checked to be zero when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class Mismatches {
public:
    explicit Mismatches(const char* what) : what_(what) {}
    ~Mismatches() { EXPECT_EQ(count_, 0) << what_ << ": " << count_ << " differences"; }
    Mismatches(const Mismatches&) = delete;
    Mismatches& operator=(const Mismatches&) = delete;
    void Add(const std::string& detail) {
        if (++count_ <= 10)
            ADD_FAILURE() << what_ << ": " << detail;
    }

private:
    const char* what_;
    int count_ = 0;
};

} // namespace test_support
