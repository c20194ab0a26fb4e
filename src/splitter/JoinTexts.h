// The words of a join, made from the message table: what was found, what is wrong with it, where its check comes
// from and how the join ended. The "Unir" page and the console say the same things.
#pragma once

#include "splitter/Thread/JoinFiles.h"
#include "splitter/Thread/JoinSet.h"

#include <string>

// One problem as a sentence without its final full stop: "Falta la parte "datos.bin.3"".
std::string JoinProblemText(const JoinProblem& problem);

// Every problem of the set, one a line, and "… y N más" when some were not kept; empty when there is none.
std::string JoinProblemsText(const JoinSet& set);

// Where the check comes from: "la suma SHA-256 de "datos.bin.sha256"", "los datos de comprobación del restaurador
// "Restaurador de datos.bin.exe"", or that only the sizes can be checked.
std::string JoinCheckText(const JoinSet& set);

// The box at the end of a join: its first line says how it ended, the next ones why.
std::string JoinResultText(const JoinResult& result);
