// Where the outputs go: links, devices, FIFOs, sockets, standard output, and
// what an interrupted or failing run leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runCli;
using testing::TempDir;
using testing::Refusal;
using testing::writeFile;
using Args = std::vector<std::string>;

const std::string TABLE = "section,Q,n,F,i\n1,10,0.014,2,0.001\n2,10,0,2,0.001\n";

std::string batchOnStdout()
{
    const auto r = runCli({"--batch", "-"}, TABLE);
    EXPECT_EQ(r.status, 0);
    return r.out;
}

Args rectangle(Args extra = {})
{
    Args a{"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

Args rating(Args extra = {})
{
    Args a{"table", "--section", "rect", "--n", "0.014", "--F", "2", "--i", "0.001", "--Q-from", "1", "--Q-to", "2"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

bool isLinkTo(const std::string& link, const std::string& target)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == target;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(OutputPath, LinkLeadsToTheFileReplacedBesideIt)
{
    TempDir dir;
    fs::create_directory(dir / "data");
    writeFile(dir / "data/out.csv", "old contents\n");
    ::chmod((dir / "data/out.csv").c_str(), 0640);
    fs::create_symlink("data/out.csv", dir / "out.csv");

    const auto r = runCli({"--batch", "-", "--output", "out.csv"}, TABLE, "C", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(isLinkTo(dir / "out.csv", "data/out.csv"));
    EXPECT_EQ(readFile(dir / "data/out.csv"), batchOnStdout());
    EXPECT_EQ(modeOf(dir / "data/out.csv"), 0640u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"data", "out.csv"}));
}

TEST(OutputPath, LinkToNothingYetCreatesItsTarget)
{
    TempDir dir, elsewhere;
    fs::create_symlink(elsewhere / "drawing.svg", dir / "link.svg");
    const auto r = runCli(rectangle({"--svg", dir / "link.svg"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(isLinkTo(dir / "link.svg", elsewhere / "drawing.svg"));
    EXPECT_EQ(readFile(elsewhere / "drawing.svg").rfind("<?xml", 0), 0u);
    EXPECT_EQ(elsewhere.entries(), std::vector<std::string>{"drawing.svg"});
}

// A device behind a link (never the real one named directly, so that a
// failure could not replace it): written as a stream, the link and the
// device left as they are.
TEST(OutputPath, DeviceIsWrittenNotReplaced)
{
    TempDir dir;
    fs::create_symlink("/dev/null", dir / "null");
    fs::create_symlink("/dev/full", dir / "full");
    const std::vector<Args> toNull{
        {"--batch", "-", "--output", dir / "null"},
        rectangle({"--svg", dir / "null"}),
        rating({"--output", dir / "null", "--svg", dir / "null"}),
    };
    for (const Args& args : toNull) {
        const auto r = runCli(args, TABLE);
        EXPECT_EQ(r.status, 0) << args[0] << ' ' << r.err;
        EXPECT_TRUE(isLinkTo(dir / "null", "/dev/null"));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const auto full = runCli({"--batch", "-", "--output", dir / "full"}, TABLE);
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, errorText(ErrorKind::OutputUnwritable, Language::English, dir / "full") + "\n");
    EXPECT_TRUE(isLinkTo(dir / "full", "/dev/full"));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"full", "null"}));
}

// Everything that can be read from a descriptor without waiting.
std::string readAvailable(int fd)
{
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    return got;
}

// The test holds the reading end open from the start, so the program never
// waits for a reader, and a program that replaced the FIFO leaves it empty.
TEST(OutputPath, FifoIsWrittenAsAStream)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto r = runCli({"--batch", "-", "--output", fifo}, TABLE);
    const std::string got = readAvailable(reader);
    ::close(reader);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, batchOnStdout());
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"fifo"});
}

TEST(OutputPath, SocketIsWrittenAsAStream)
{
    TempDir dir;
    const std::string path = dir / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // the output is small enough to wait in the socket's buffer until the program has ended
    const auto r = runCli({"--batch", "-", "--output", path}, TABLE);
    const int conn = ::accept(listener, nullptr, nullptr);
    const std::string got = conn >= 0 ? readAvailable(conn) : std::string();
    if (conn >= 0) ::close(conn);
    ::close(listener);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, batchOnStdout());
    EXPECT_TRUE(fs::is_socket(path));
}

// /dev/stdout and its kin are links of /proc to an open descriptor: the
// output goes to that descriptor, and the link stays.
TEST(OutputPath, DescriptorLinkWritesToTheDescriptor)
{
    TempDir dir;
    fs::create_symlink("/proc/self/fd/1", dir / "stdout");
    const auto r = runCli({"--batch", "-", "--output", dir / "stdout"}, TABLE);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, batchOnStdout());
    EXPECT_TRUE(isLinkTo(dir / "stdout", "/proc/self/fd/1"));
}

TEST(OutputPath, DirectoryIsRefused)
{
    TempDir dir;
    fs::create_directory(dir / "d");
    const auto r = runCli({"--batch", "-", "--output", dir / "d"}, TABLE);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, errorText(ErrorKind::OutputUnwritable, Language::English, dir / "d") + "\n");
    EXPECT_TRUE(fs::is_directory(dir / "d"));
    EXPECT_TRUE(fs::is_empty(dir / "d"));
}

// A link that someone else left in a shared directory such as /tmp is not
// followed, as the kernel's own protection of such links has it.
TEST(OutputPath, StrangersLinkInAStickyDirectoryIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another owner needs root";
    TempDir shared, target;
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
    fs::create_symlink(target / "victim.csv", shared / "out.csv");
    ASSERT_EQ(::lchown((shared / "out.csv").c_str(), 54321, 54321), 0);

    const auto r = runCli({"--batch", "-", "--output", shared / "out.csv"}, TABLE);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, errorText(ErrorKind::OutputUnwritable, Language::English, shared / "out.csv") + "\n");
    EXPECT_EQ(target.entries(), std::vector<std::string>{});
    EXPECT_TRUE(isLinkTo(shared / "out.csv", target / "victim.csv"));
}

TEST(OutputPath, DashIsStandardOutputForEveryOutputOption)
{
    TempDir dir;
    const auto batch = runCli({"--batch", "-", "--output", "-"}, TABLE, "C", dir.path());
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, batchOnStdout());

    const auto table = runCli(rating({"--output", "-"}), {}, "C", dir.path());
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, runCli(rating()).out);

    // the drawing in place of the text
    const auto drawing = runCli(rectangle({"--svg", "-"}), {}, "C", dir.path());
    EXPECT_EQ(drawing.status, 0) << drawing.err;
    EXPECT_EQ(drawing.out.rfind("<?xml", 0), 0u);
    EXPECT_EQ(drawing.out.substr(drawing.out.size() - 7), "</svg>\n");

    const auto curves = runCli(rating({"--svg", "-", "--output", "t.csv"}), {}, "C", dir.path());
    EXPECT_EQ(curves.status, 0) << curves.err;
    EXPECT_EQ(curves.out.rfind("<?xml", 0), 0u);
    EXPECT_EQ(readFile(dir / "t.csv"), table.out);

    EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.csv"});
}

const testing::Refusal pathRefusals[] = {
    {"EmptyOutput", {"--batch", "-", "--output", ""}, 2, ErrorKind::EmptyFileName, "--output"},
    {"EmptyBatch", {"--batch", ""}, 2, ErrorKind::EmptyFileName, "--batch"},
    {"EmptySvg", rectangle({"--svg", ""}), 2, ErrorKind::EmptyFileName, "--svg"},
    {"EmptyTableOutput", rating({"--output", ""}), 2, ErrorKind::EmptyFileName, "--output"},
    {"EmptyTableSvg", rating({"--svg", ""}), 2, ErrorKind::EmptyFileName, "--svg"},
    {"DrawingAndJson", rectangle({"--svg", "-", "--json"}), 2, ErrorKind::StandardOutputShared, "--svg -"},
    {"CurvesAndTable", rating({"--svg", "-"}), 2, ErrorKind::StandardOutputShared, "--svg -"},
    {"CurvesAndTableBothDash", rating({"--svg", "-", "--output", "-"}), 2, ErrorKind::StandardOutputShared,
     "--svg -"},
};

class PathRefused : public ::testing::TestWithParam<testing::Refusal> {};

TEST_P(PathRefused, BeforeAnyOutput)
{
    testing::expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, PathRefused, ::testing::ValuesIn(pathRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard output that cannot be written to fails the run, whatever it was
// to print.
const Args singleCaseOutputs[] = {
    rectangle(),
    rectangle({"--json"}),
    rectangle({"--json", "--n", "0"}),  // an error case still prints its JSON
    rectangle({"--solve-for", "Q", "--depth", "2.5"}),
    rectangle({"--svg", "-"}),
    {"--help"},
    {"table", "--help"},
    {"--version"},
    {"culvert", "--inlet", "square-edge-headwall", "--diameter", "1.2", "--length", "30", "--Q", "1"},
    {"culvert", "--inlet", "square-edge-headwall", "--diameter", "1.2", "--length", "30", "--Q", "1", "--json"},
    {"culvert", "--inlet", "square-edge-headwall", "--diameter", "1.2", "--length", "30", "--table", "--Q-from", "1",
     "--Q-to", "2"},
};

TEST(StandardOutput, FullOrClosedFailsTheRun)
{
    const testing::StandardOutput full{false, "/dev/full"}, closed{true, {}};
    for (const auto& where : {full, closed}) {
        for (const Args& args : singleCaseOutputs) {
            for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
                const auto r = testing::runCliWithOutput(args, where, lang);
                const Language l = lang == "C" ? Language::English : Language::Chinese;
                EXPECT_EQ(r.status, 2) << args[0] << ' ' << args.back() << (where.closed ? " closed" : " full");
                EXPECT_NE(r.err.find(errorText(ErrorKind::OutputUnwritable, l, "<stdout>") + "\n"), std::string::npos)
                    << r.err;
            }
        }
    }
}

// The drawing is kept back when the text it goes with could not be written.
TEST(StandardOutput, FailedTextLeavesNoDrawing)
{
    TempDir dir;
    const auto r = testing::runCliWithOutput(rectangle({"--svg", dir / "s.svg"}), {true, {}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

Args profile(Args extra = {})
{
    Args a{"profile", "--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", "0.001",
           "--length", "400", "--step", "50", "--downstream-depth", "2"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// A run writes all its files or none: a table already written is not put in
// place when its drawing then fails, nor a drawing when its table fails.
TEST(AllOrNone, OneFailedOutputLeavesTheOtherFileAsItWas)
{
    TempDir dir;
    fs::create_symlink("/dev/full", dir / "full");
    writeFile(dir / "points.csv", "station,elevation\n-7,4\n-1,0\n1,0\n7,4\n");
    const Args surveyedTable{"table", "--section", "surveyed", "--points", dir / "points.csv", "--n", "0.014",
                             "--i", "0.001", "--Q-from", "1", "--Q-to", "2"};
    struct Case {
        const char* name;
        Args args;
    };
    const Case cases[] = {
        {"table, drawing fails", rating({"--output", dir / "kept", "--svg", dir / "full"})},
        {"table, table fails", rating({"--output", dir / "full", "--svg", dir / "kept"})},
        {"surveyed table", [&] {
             Args a = surveyedTable;
             a.insert(a.end(), {"--output", dir / "kept", "--svg", dir / "full"});
             return a;
         }()},
        {"profile, drawing fails", profile({"--output", dir / "kept", "--svg", dir / "full"})},
        {"profile, table fails", profile({"--output", dir / "full", "--svg", dir / "kept"})},
    };
    for (const Case& c : cases) {
        writeFile(dir / "kept", "old contents\n");
        const auto r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(errorText(ErrorKind::OutputUnwritable, Language::English, dir / "full")),
                  std::string::npos)
            << c.name << ": " << r.err;
        EXPECT_EQ(readFile(dir / "kept"), "old contents\n") << c.name;
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"full", "kept", "points.csv"})) << c.name;
    }
}

// One file named by two options, however spelled, is refused before anything
// is written; the file keeps what it held.
TEST(AllOrNone, SameFileNamedTwiceIsRefused)
{
    TempDir dir;
    const std::string points = dir / "points.csv", pointsText = "station,elevation\n-7,4\n-1,0\n1,0\n7,4\n";
    const std::string batchText = "section,Q,n,F,i\n1,10,0.014,2,0.001\n";
    fs::create_symlink("t.csv", dir / "link.csv");
    const std::string dotted = dir.path() + "/./t.csv", fresh = dir / "new.svg", freshDotted = dir.path() + "/./new.svg";
    const auto same = [](const std::string& a, const std::string& b) { return a + ", " + b; };
    const Refusal cases[] = {
        {"table and drawing", rating({"--output", dir / "t.csv", "--svg", dotted}), 2, ErrorKind::SameFileTwice,
         same("--output " + (dir / "t.csv"), "--svg " + dotted)},
        {"a file not made yet", rating({"--output", fresh, "--svg", freshDotted}), 2, ErrorKind::SameFileTwice,
         same("--output " + fresh, "--svg " + freshDotted)},
        {"a link and its target", profile({"--output", dir / "link.csv", "--svg", dir / "t.csv"}), 2,
         ErrorKind::SameFileTwice, same("--output " + (dir / "link.csv"), "--svg " + (dir / "t.csv"))},
        {"drawing over the points",
         {"--section", "surveyed", "--points", points, "--n", "0.014", "--Q", "10", "--i", "0.001", "--svg", points},
         2, ErrorKind::SameFileTwice, same("--svg " + points, "--points " + points)},
        {"table over the points",
         {"table", "--section", "surveyed", "--points", points, "--n", "0.014", "--i", "0.001", "--Q-from", "1",
          "--Q-to", "2", "--output", points},
         2, ErrorKind::SameFileTwice, same("--output " + points, "--points " + points)},
        {"batch over its input", {"--batch", dir / "t.csv", "--output", dotted}, 2, ErrorKind::SameFileTwice,
         same("--output " + dotted, "--batch " + (dir / "t.csv"))},
    };
    for (const Refusal& c : cases) {
        writeFile(dir / "t.csv", batchText);
        writeFile(points, pointsText);
        testing::expectRefused(c);
        EXPECT_EQ(readFile(dir / "t.csv"), batchText) << c.name;
        EXPECT_EQ(readFile(points), pointsText) << c.name;
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link.csv", "points.csv", "t.csv"})) << c.name;
    }
}

// Standard output sent to a file that an option names too.
TEST(AllOrNone, StandardOutputIntoAFileAnOptionNames)
{
    TempDir dir;
    for (const std::string& svg : {dir / "t.csv", std::string("/dev/stdout")}) {
        const auto r = testing::runCliWithOutput(rating({"--svg", svg}), {false, dir / "t.csv"});
        EXPECT_EQ(r.status, 2) << svg;
        EXPECT_EQ(r.err, errorText(ErrorKind::SameFileTwice, Language::English, "--svg " + svg + ", <stdout>") + "\n");
    }
    // the null device is no file to spoil
    const auto r = testing::runCliWithOutput(rating({"--svg", "/dev/null"}), {false, "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Waits until the directory holds a temporary file (a name starting with
// '.'); false after a generous while.
bool temporaryFileAppears(const TempDir& dir)
{
    for (int k = 0; k < 2000; ++k) {
        for (const std::string& name : dir.entries())
            if (name[0] == '.') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string manyRows(int count)
{
    std::string rows;
    for (int k = 0; k < count; ++k) rows += "1,10,0.014,2,0.001\n";
    return rows;
}

class Interrupted : public ::testing::TestWithParam<int> {};

// Half-way through a batch, its input still open: the temporary file goes,
// an older output stays, and the run ends by the signal itself.
TEST_P(Interrupted, LeavesNoTemporaryFile)
{
    TempDir dir;
    writeFile(dir / "out.csv", "old contents\n");
    testing::Started run({"--batch", "-", "--output", "out.csv"}, dir.path());
    run.write("section,Q,n,F,i\n" + manyRows(3000));
    ASSERT_TRUE(temporaryFileAppears(dir));
    run.signal(GetParam());
    const int status = run.wait();
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(readFile(dir / "out.csv"), "old contents\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Under nohup a hang-up must not end the run.
TEST(Interrupted, IgnoredHangUpStaysIgnored)
{
    TempDir dir;
    testing::Started run({"--batch", "-", "--output", "out.csv"}, dir.path(), {SIGHUP});
    run.write("section,Q,n,F,i\n" + manyRows(3000));
    ASSERT_TRUE(temporaryFileAppears(dir));
    run.signal(SIGHUP);
    run.write(manyRows(10));
    run.closeInput();
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(testing::parseCsv(readFile(dir / "out.csv")).size(), 3011u);
}

}  // namespace
}  // namespace velmora::cli
