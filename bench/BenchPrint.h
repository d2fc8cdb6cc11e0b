// The paper print job's own time: the program's job run against a memory bitmap that stands in
// for a printer, so that the spooler's work is not counted.
#pragma once
#include "BenchLabel.h"

// Prints the figures; FALSE when the job could not be run.
BOOL RunPrintFigures(const BenchPictureFiles& files, int runs);
