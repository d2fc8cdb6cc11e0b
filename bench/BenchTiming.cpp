/*
 * Takes times in milliseconds from the performance counter, reduces repeated runs to a median with
 * minimum and maximum, and prints figures in matching columns, flushing after each line so that
 * output appears while a long bench is still running.
 */
#include "BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// The frequency is read once, on the first call. The product is formed in double, so fractions
// survive: 25000 ticks at 10 MHz give 2.5 ms.
double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

Figure Measure(int runs, const std::function<void(int)>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        work(i);
        GdiFlush();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    Figure f;
    f.runs = runs;
    if (!times.empty()) {
        const size_t n = times.size();
        // An even count averages the two middle times: 1, 2, 4, 9 gives 3.
        f.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        f.min = times.front();
        f.max = times.back();
    }
    return f;
}

void PrintFigure(const char* name, const Figure& f, double target)
{
    std::printf("  %-58s %4d %9.2f ms %8.2f %8.2f", name, f.runs, f.median, f.min, f.max);
    if (target > 0)
        std::printf("   <= %4.0f ms  %s", target, f.median <= target ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

void PrintValue(const char* name, double value, const char* unit, double target)
{
    std::printf("  %-58s %4s %9.2f %-2s %8s %8s", name, "", value, unit, "", "");
    if (target > 0)
        std::printf("   <= %4.0f %-2s  %s", target, unit, value <= target ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}
