// The texts of the "Ayuda" and "Historia" pages, one string per line.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> HelpText();
std::vector<std::string> HistoryText();
