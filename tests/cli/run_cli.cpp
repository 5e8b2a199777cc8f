#include "run_cli.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "csv.h"

namespace velmora::cli::testing {

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-cli-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

RunResult runCli(const std::vector<std::string>& args, const std::string& input, const std::string& lang,
                 const std::string& workDir)
{
    TempDir io;
    const std::string inPath = io / "stdin", outPath = io / "stdout", errPath = io / "stderr";
    writeFile(inPath, input);

    std::vector<std::string> argv{VELMORA_CALC};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("LC_ALL", lang.c_str(), 1);
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANG");
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    RunResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

Rows parseCsv(const std::string& text)
{
    std::istringstream in(text);
    CsvReader reader(in, "out");
    Rows rows;
    Record r;
    while (reader.next(r)) {
        rows.emplace_back();
        for (std::size_t k = 0; k < r.size(); ++k) rows.back().emplace_back(r[k]);
    }
    return rows;
}

void expectRefused(const Refusal& c)
{
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        const auto r = runCli(c.args, {}, lang);
        EXPECT_EQ(r.status, c.status) << c.name << ' ' << lang;
        EXPECT_EQ(r.out, "") << c.name << ' ' << lang;
        EXPECT_EQ(r.err, errorText(c.kind, l, c.detail) + "\n") << c.name << ' ' << lang;
    }
}

}  // namespace velmora::cli::testing
