// Runs the built velmora-calc with given arguments, standard input and
// locale, and collects its exit status and output.
#pragma once

#include <string>
#include <vector>

#include "errors.h"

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

std::string readFile(const std::string& path);

// A run the tool must refuse: exit status, and the catalogue message on
// standard error with nothing on standard output.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    ErrorKind kind;
    std::string detail;
};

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
