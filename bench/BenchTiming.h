// Timing and printing of QyBench's figures: medians of several runs, set beside their targets.
#pragma once
#include <windows.h>

#include <functional>

struct Figure {
    int runs = 0;
    double median = 0, min = 0, max = 0;
};

// Milliseconds of the performance counter.
double Now();
// Runs work runs times; GDI is flushed inside the timing so batched calls are counted.
Figure Measure(int runs, const std::function<void(int)>& work);
// One line: name, runs, median, min and max, and "met" or "MISSED" against a target (> 0).
void PrintFigure(const char* name, const Figure& f, double target = 0);
// The same for a figure that is no timing (value in the unit given).
void PrintValue(const char* name, double value, const char* unit, double target = 0);
