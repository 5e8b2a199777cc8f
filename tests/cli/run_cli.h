// Runs the built velmora-calc with given arguments, standard input and
// locale, and collects its exit status and output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/errors.h"

namespace velmora::cli::testing {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// lang is put in LC_ALL (LANG and LC_MESSAGES are cleared); workDir, when
// given, is the directory the program runs in.
RunResult runCli(const std::vector<std::string>& args, const std::string& input = {},
                 const std::string& lang = "C", const std::string& workDir = {});

// Where a run's standard output goes instead of being collected: a path
// opened for writing (such as /dev/full), or nothing at all (closed).
struct StandardOutput {
    bool closed = false;
    std::string path;
};

// As runCli; out is then empty.
RunResult runCliWithOutput(const std::vector<std::string>& args, const StandardOutput& output,
                           const std::string& lang = "C");

// The program left running, its standard input a pipe the test writes to and
// its standard output and error discarded; killed at the end of scope if it
// is still running.
class Started {
public:
    // ignored: signals the program starts with ignored, as under nohup.
    Started(const std::vector<std::string>& args, const std::string& workDir, const std::vector<int>& ignored = {});
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    void write(const std::string& text);
    void closeInput();
    void signal(int signo);
    // Waits for the end and gives the wait status.
    int wait();

private:
    int pid_ = -1;
    int input_ = -1;
};

std::string readFile(const std::string& path);

// A run the tool must refuse: exit status, and the catalogue message on
// standard error with nothing on standard output.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    ErrorKind kind;
    std::string detail;
    // for a message of several "{}": their texts in order (detail unused)
    std::vector<std::string> details = {};
};

inline void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

// Runs it under an English and a Chinese locale and checks both.
void expectRefused(const Refusal& c);

// The records of CSV text, each as its fields.
using Rows = std::vector<std::vector<std::string>>;
Rows parseCsv(const std::string& text);
void writeFile(const std::string& path, const std::string& text);

// A fresh empty directory, removed with everything in it at the end of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;  // names, sorted

private:
    std::string path_;
};

}  // namespace velmora::cli::testing
