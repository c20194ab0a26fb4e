// The part table of a batch entry: the whole-byte part size, the part count, and the part size as the batch
// list carries it from the main window to the worker.
#pragma once

#include <cstdint>
#include <string>

// Largest whole-byte part size the worker cuts.
constexpr int64_t kMaxWholePartSize = 4294967295;

// The part size rounded to whole bytes, halves to the even neighbour; 0 when it falls outside
// 1 .. kMaxWholePartSize.
int64_t WholeBytePartSize(double partSize);

// The smallest number of parts of r bytes that covers total bytes: 0 for an empty file.
int64_t PartCount(int64_t total, int64_t r);

// A part size as the batch list's text carries it. The main window writes the text and counts the parts from
// what the text reads back as, so that the count it shows is the count the worker makes.
struct CarriedPartSize {
    std::string text;       // the list's "%g" text
    bool number = false;    // the text reads back as a number
    double value = 0;       // what it reads back as, in bytes
    int64_t wholeBytes = 0; // WholeBytePartSize(value): 0 when outside 1 .. kMaxWholePartSize
};

// The main window's side: a size in bytes, as the list will carry it.
CarriedPartSize CarryPartSize(double bytes);
// The worker's side: a row's text, read back.
CarriedPartSize ReadCarriedPartSize(const std::string& text);
