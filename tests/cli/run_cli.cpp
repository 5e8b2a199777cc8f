#include "tests/cli/run_cli.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "io/csv.h"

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

namespace {

struct Argv {
    std::vector<std::string> strings;
    std::vector<char*> pointers;
    explicit Argv(const std::vector<std::string>& args) : strings{VELMORA_CALC}
    {
        strings.insert(strings.end(), args.begin(), args.end());
        for (std::string& a : strings) pointers.push_back(a.data());
        pointers.push_back(nullptr);
    }
};

// In the child: the locale, the directory, then the program.
[[noreturn]] void execCli(Argv& argv, const std::string& lang, const std::string& workDir)
{
    ::setenv("LC_ALL", lang.c_str(), 1);
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::execv(argv.pointers[0], argv.pointers.data());
    ::_exit(127);
}

RunResult run(const std::vector<std::string>& args, const std::string& input, const std::string& lang,
              const std::string& workDir, const StandardOutput* output)
{
    TempDir io;
    const std::string inPath = io / "stdin", outPath = io / "stdout", errPath = io / "stderr";
    writeFile(inPath, input);
    Argv argv(args);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const std::string& outTo = output ? output->path : outPath;
        const int out = output && output->closed ? -2 : ::open(outTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out == -1 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(err, 2);
        if (out >= 0) ::dup2(out, 1);
        else ::close(1);
        for (int fd : {in, out, err})
            if (fd > 2) ::close(fd);
        execCli(argv, lang, workDir);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    RunResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    if (!output) r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

}  // namespace

RunResult runCli(const std::vector<std::string>& args, const std::string& input, const std::string& lang,
                 const std::string& workDir)
{
    return run(args, input, lang, workDir, nullptr);
}

RunResult runCliWithOutput(const std::vector<std::string>& args, const StandardOutput& output, const std::string& lang)
{
    return run(args, {}, lang, {}, &output);
}

Started::Started(const std::vector<std::string>& args, const std::string& workDir, const std::vector<int>& ignored)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    Argv argv(args);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull < 0) ::_exit(126);
        ::dup2(pipeFds[0], 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::close(devNull);
        for (int signo : ignored) ::signal(signo, SIG_IGN);
        execCli(argv, "C", workDir);
    }
    ::close(pipeFds[0]);
    input_ = pipeFds[1];
}

Started::~Started()
{
    closeInput();
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void Started::write(const std::string& text)
{
    // the test's own end of the pipe must not end the test when the program has gone
    const auto old = ::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::signal(SIGPIPE, old);
}

void Started::closeInput()
{
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

void Started::signal(int signo)
{
    ::kill(pid_, signo);
}

int Started::wait()
{
    int wstatus = 0;
    ::waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    return wstatus;
}

Rows parseCsv(const std::string& text)
{
    std::istringstream in(text);
    io::CsvReader reader(in, "out");
    Rows rows;
    io::Record r;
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
        const std::string said = c.details.empty() ? errorText(c.kind, l, c.detail) : errorText(c.kind, l, c.details);
        EXPECT_EQ(r.err, said + "\n") << c.name << ' ' << lang;
    }
}

}  // namespace velmora::cli::testing
