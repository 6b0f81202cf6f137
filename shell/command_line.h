#pragma once
// The command line: "/N" chooses the screen, any other argument names the
// program to load and where the file list starts; our additions start with two
// dashes.

#include <cstdint>
#include <string>
#include <vector>

namespace vetlan {

struct CommandLine {
    int videoModeSwitch = 0;   // the digit after "/"; 0 without one
    std::string fileArgument;  // code page 866, upper-cased a..z; empty: none
    std::string fileOnDisk;    // the same argument as given (UTF-8), the exact file when it exists
    std::string fileMask;      // directory + "*.?RV": where the file list starts
    bool headless = false;     // --headless: no window
    int scale = 2;             // --scale=N: window pixels per screen pixel
    int paceMs = 40;           // --pace=MS: how long an animated run shows each line
    std::string scriptPath;    // --script=FILE (system encoding)
    std::string runFile;       // --run FILE: run a program without the environment
    std::string statePath;     // --state=FILE.json after a batch run
    // --home: start in the folder last saved in, else the home folder (the
    // desktop menu starts the environment so); a file argument then counts from
    // where the program was started and is kept as a full path.
    bool home = false;
    bool heapCheck = false;    // --heap-check: a batch run's heap findings as warnings
    // --max-steps=N: a batch run stops after N executed instructions; 0: never.
    std::uint64_t maxSteps = 10'000'000;
    std::string tracePath;     // --trace=FILE.jsonl: one JSON object per executed line of a batch run
};

// Reads the arguments (argv without the program's name, UTF-8 as the system
// gives them). False with `error` naming a bad option.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The file list's starting mask from the last file argument: its directory (or
// the directory it names) followed by "*.?RV".
std::string buildStartupMask(const std::vector<std::string>& args);

}  // namespace vetlan
