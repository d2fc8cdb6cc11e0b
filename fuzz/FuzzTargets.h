// The parsers QyFuzz drives, each through the entry point the program itself uses for files from
// outside, with its seeds and the words of its format.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FuzzMutator.h"
#include "FuzzSeeds.h"

// What one worker thread keeps between inputs: its own folder (a worker that was given up on may
// still hold files in its old one) and the program's objects, made on first use on that thread.
struct FuzzWorkerState {
    explicit FuzzWorkerState(std::wstring folder);
    ~FuzzWorkerState();
    // A fresh folder for each input, removed after it: a thread of the system's that an input
    // left hanging may keep its file open, and the next input must not read that file instead.
    void BeginInput();
    void EndInput();
    std::wstring folder;
    std::wstring inputFolder;
    unsigned counter = 0;
    struct Objects;
    std::unique_ptr<Objects> objects;
};

using FuzzRunner = void (*)(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state);

struct FuzzTarget {
    const char* name;
    const char* what; // the entry point, for the table's legend
    FuzzInputKind kind;
    FuzzRunner run;
    std::vector<FuzzSeed> seeds;
    std::vector<std::string> words;
};

// Every target with its seeds; false with a reason when the seeds cannot be made. work is a
// scratch folder; program the program folder (shipped content, the language lists).
bool MakeFuzzTargets(const std::wstring& program, const std::wstring& work, std::vector<FuzzTarget>& targets,
                     std::wstring& failure);
