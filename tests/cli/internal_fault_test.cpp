// An exception nothing expects, wherever it is thrown, ends a run with the
// catalogue's message and exit status 1, never an abort, and leaves no file
// half written. InProcess in the test's own process, with the fault injected.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/app.h"
#include "cli/batch.h"
#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

struct InProcess {
    int status = -1;
    std::string out, err;
};

InProcess runHere(std::vector<std::string> args, std::istream& in)
{
    args.insert(args.begin(), "velmora-calc");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    InProcess r;
    r.status = runApp(static_cast<int>(argv.size()), argv.data(), in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string expectedMessage()
{
    return errorText(ErrorKind::InternalFault, languageFromEnvironment()) + "\n";
}

std::string rows(int count)
{
    std::string text = "section,Q,n,F,i\n";
    for (int k = 0; k < count; ++k) text += "1,10,0.014,2,0.001\n";
    return text;
}

// Standard input that fails with an exception of a library's own, not a
// stream error.
class ThrowingInput : public std::streambuf {
protected:
    int_type underflow() override { throw std::logic_error("an internal text no user should see"); }
};

TEST(InternalFault, ThrownWhileReadingOnTheMainThread)
{
    ThrowingInput buf;
    std::istream in(&buf);
    in.exceptions(std::ios::badbit);
    const InProcess r = runHere({"--batch", "-"}, in);
    EXPECT_EQ(r.status, EXIT_NOT_COMPUTED);
    EXPECT_EQ(r.err, expectedMessage());
}

// Solving a row in a helper thread throws: the run ends as above, and the
// file it was writing is not replaced.
TEST(InternalFault, ThrownWhileSolvingOnAHelperThread)
{
    struct Probe {
        Probe()
        {
            batchRowProbe = [](std::size_t row) {
                if (row == 2500) throw std::runtime_error("an internal text no user should see");
            };
        }
        ~Probe() { batchRowProbe = nullptr; }
    } probe;
    TempDir dir;
    writeFile(dir / "out.csv", "old contents\n");
    for (const char* jobs : {"1", "4"}) {
        std::istringstream in(rows(5000));
        const InProcess r = runHere({"--batch", "-", "--jobs", jobs, "--output", dir / "out.csv"}, in);
        EXPECT_EQ(r.status, EXIT_NOT_COMPUTED) << jobs;
        EXPECT_EQ(r.err, expectedMessage()) << jobs;
        EXPECT_EQ(readFile(dir / "out.csv"), "old contents\n") << jobs;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.csv"}) << jobs;
    }
}

}  // namespace
}  // namespace velmora::cli
