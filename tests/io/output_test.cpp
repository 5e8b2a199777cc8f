// The outputs of one run: all of them or none, nothing left behind, a folder
// of files complete or untouched, and no temporary surviving a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "io/failure.h"
#include "io/output_file.h"

namespace velmora::io {
namespace {

namespace fs = std::filesystem;

class Dir {
public:
    Dir()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-output-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Dir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every name under root, relative and sorted, hidden ones included.
std::vector<std::string> tree(const std::string& root)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.push_back(e.path().lexically_relative(root).string());
    std::sort(names.begin(), names.end());
    return names;
}

void put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A run that writes a table, a drawing and a folder of two drawings, and
// whatever is to happen before the commit.
void run(const Dir& d, const std::string& table, const std::string& drawing, const std::function<void()>& before = {})
{
    std::ostringstream standard;
    RunOutputs outputs(standard);
    OutputDirectory& folder = outputs.addDirectory(d / "xs");
    Output& t = outputs.add(table);
    Output& s = outputs.add(drawing);
    folder.write("01-A.svg", "new A\n");
    folder.write("02-B.svg", "new B\n");
    t.stream() << "new table\n";
    s.stream() << "new drawing\n";
    if (before) before();
    outputs.commit();
}

// The files before each run: an old table, an old drawing, an old folder
// holding a drawing of the same name and a file of the user's own.
void oldFiles(const Dir& d)
{
    put(d / "t.csv", "old table\n");
    put(d / "s.svg", "old drawing\n");
    fs::create_directories(d / "xs");
    put(d / "xs/01-A.svg", "old A\n");
    put(d / "xs/notes.txt", "mine\n");
}

const std::vector<std::string> OLD_TREE{"full", "s.svg", "t.csv", "xs", "xs/01-A.svg", "xs/notes.txt"};

TEST(RunOutputs, AllReplacedTogetherAndTheFolderKeepsWhatIsNotItsOwn)
{
    Dir d;
    fs::create_symlink("/dev/full", d / "full");
    oldFiles(d);
    ::chmod((d / "xs/01-A.svg").c_str(), 0640);
    run(d, d / "t.csv", d / "s.svg");
    EXPECT_EQ(get(d / "t.csv"), "new table\n");
    EXPECT_EQ(get(d / "s.svg"), "new drawing\n");
    EXPECT_EQ(get(d / "xs/01-A.svg"), "new A\n");
    EXPECT_EQ(get(d / "xs/02-B.svg"), "new B\n");
    EXPECT_EQ(get(d / "xs/notes.txt"), "mine\n");
    EXPECT_EQ(fs::status(d / "xs/01-A.svg").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(tree(d.path()),
              (std::vector<std::string>{"full", "s.svg", "t.csv", "xs", "xs/01-A.svg", "xs/02-B.svg", "xs/notes.txt"}));
}

TEST(RunOutputs, NewFolderAppearsWhole)
{
    Dir d;
    run(d, d / "t.csv", d / "s.svg");
    EXPECT_EQ(tree(d.path()), (std::vector<std::string>{"s.svg", "t.csv", "xs", "xs/01-A.svg", "xs/02-B.svg"}));
    EXPECT_EQ(get(d / "xs/02-B.svg"), "new B\n");
}

// Any output that fails, the first or the last, leaves every old file, the
// folder and its files as they were, and no temporary beside them.
TEST(RunOutputs, OneFailureReplacesNothing)
{
    struct Case {
        const char* name;
        std::string table, drawing;  // relative to the directory
        bool folderEntryBlocked = false;  // a directory where a drawing of the folder would go
    };
    const Case cases[] = {
        {"the table to a full device", "full", "s.svg"},
        {"the drawing to a full device", "t.csv", "full"},
        {"a drawing of the folder where a directory is", "t.csv", "s.svg", true},
    };
    for (const Case& c : cases) {
        Dir d;
        fs::create_symlink("/dev/full", d / "full");
        oldFiles(d);
        std::vector<std::string> before = OLD_TREE;
        const auto blockAfterWriting = [&] {
            if (!c.folderEntryBlocked) return;
            fs::create_directory(d / "xs/02-B.svg");
        };
        if (c.folderEntryBlocked) {
            before.push_back("xs/02-B.svg");
            std::sort(before.begin(), before.end());
        }
        try {
            run(d, d / c.table, d / c.drawing, blockAfterWriting);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.kind(), ErrorKind::OutputUnwritable) << c.name;
        }
        EXPECT_EQ(get(d / "t.csv"), "old table\n") << c.name;
        EXPECT_EQ(get(d / "s.svg"), "old drawing\n") << c.name;
        EXPECT_EQ(get(d / "xs/01-A.svg"), "old A\n") << c.name;
        EXPECT_EQ(tree(d.path()), before) << c.name;
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

// Two outputs of one run on one file, however spelled, are refused when the
// second is added, before anything is written.
TEST(RunOutputs, SameFileTwiceRefused)
{
    Dir d;
    put(d / "t.csv", "old\n");
    fs::create_symlink("t.csv", d / "link.csv");
    const std::vector<std::pair<std::string, std::string>> pairs{
        {d / "t.csv", d / "t.csv"},
        {d / "t.csv", d.path() + "/./t.csv"},
        {d / "link.csv", d / "t.csv"},
        {d / "new.csv", d.path() + "//new.csv"},  // not made yet
    };
    for (const auto& [first, second] : pairs) {
        std::ostringstream standard;
        RunOutputs outputs(standard);
        outputs.add(first).stream() << "x";
        try {
            outputs.add(second);
            ADD_FAILURE() << first << ", " << second;
        } catch (const Failure& f) {
            EXPECT_EQ(f.kind(), ErrorKind::SameFileTwice);
            EXPECT_EQ(f.detail(), first + ", " + second);
        }
    }
    EXPECT_EQ(get(d / "t.csv"), "old\n");
    EXPECT_EQ(tree(d.path()), (std::vector<std::string>{"link.csv", "t.csv"}));
}

TEST(OutputDirectory, RefusesWhatIsNoPlainNameOrNoDirectory)
{
    Dir d;
    put(d / "file", "x");
    for (const std::string& path : {d / "file", d / "missing/xs", std::string()}) {
        try {
            OutputDirectory folder(path);
            ADD_FAILURE() << path;
        } catch (const Failure& f) {
            EXPECT_EQ(f.kind(), ErrorKind::OutputUnwritable);
            EXPECT_EQ(f.detail(), path);
        }
    }
    OutputDirectory folder(d / "xs");
    for (const std::string& name : {std::string("../escape"), std::string(".."), std::string("a/b"), std::string()})
        EXPECT_THROW(folder.write(name, "x"), Failure) << name;
    EXPECT_FALSE(fs::exists(d / "escape"));
}

// A signal that ends the process after everything was written to its
// temporaries and before the commit: the child raises it itself, so the
// moment is exact.
TEST(RunOutputs, SignalLeavesNoTemporary)
{
    for (const int signo : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        Dir d;
        oldFiles(d);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                run(d, d / "t.csv", d / "s.svg", [&] { ::raise(signo); });
            } catch (...) {
            }
            std::_Exit(0);  // never reached when the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << sigabbrev_np(signo) << ' ' << status;
        std::vector<std::string> expected = OLD_TREE;
        expected.erase(expected.begin());  // no link to the full device here
        EXPECT_EQ(tree(d.path()), expected) << sigabbrev_np(signo);
        EXPECT_EQ(get(d / "t.csv"), "old table\n");
        EXPECT_EQ(get(d / "xs/01-A.svg"), "old A\n");
    }
}

// The same with a folder that did not exist: it does not appear.
TEST(RunOutputs, SignalLeavesNoNewFolder)
{
    Dir d;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            run(d, d / "t.csv", d / "s.svg", [] { ::raise(SIGTERM); });
        } catch (...) {
        }
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(tree(d.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::io
