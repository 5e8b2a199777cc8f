// Where a front-end writes the files it was asked for: the command line's
// every output, the workbench's report. One run's outputs appear together or
// not at all, and nothing but the target named is ever replaced.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/fd_stream.h"

namespace velmora::io {

// An output file by path.
//
// A path that names a regular file, or nothing yet, gets a file that appears
// only whole: it is written to a temporary file beside it (through the
// descriptor that created it), synced, and renamed over it when done, with
// the old file's mode and, where the process may give it, its owner. A
// symbolic link is followed to the file it points to, which is replaced in
// the same way in its own directory; the directory must be one the user may
// write to, and a link in a sticky world-writable directory is followed only
// when its owner is the process's or the directory's, as the kernel's own
// protection has it. A path that names a device, a FIFO or a socket is
// written to as a stream and never replaced, and so is a descriptor link of
// /proc (/dev/stdout, /dev/fd/N), whose regular file is added to. A directory
// cannot be written.
//
// While a temporary file exists, SIGINT, SIGTERM, SIGHUP and SIGPIPE remove it
// before they end the process.
class OutputFile {
public:
    // Creates the temporary file or opens the stream; throws
    // Failure(OutputUnwritable) naming the path when it cannot.
    explicit OutputFile(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream() { return out_; }
    // Empty when the file is written as a stream.
    const std::string& tempPath() const { return temp_; }

    // Writes out what is left and closes the stream, or syncs the temporary
    // file and renames it over the target; throws Failure(OutputUnwritable)
    // when any of it fails (the temporary file is then removed by the
    // destructor).
    void commit() { finish(), publish(); }

    // The two halves of commit(), for a run with several outputs: finish()
    // writes out what is left and closes the stream, or syncs and closes the
    // temporary file; publish() then renames the temporary file over the
    // target (nothing for a stream). Both throw Failure(OutputUnwritable).
    void finish();
    void publish();

private:
    void openStream(const std::string& target, bool procLink);
    void openReplacement(const std::string& target, const void* oldStat);
    [[noreturn]] void unwritable() const;

    std::string path_;    // as given, for messages
    std::string target_;  // the file the temporary file is renamed to
    std::string temp_;
    int fd_ = -1;
    int slot_ = -1;  // of the removal on a signal
    FdStreamBuf buf_;
    std::ostream out_;
    bool finished_ = false;
    bool committed_ = false;
};

// A directory of files by path, every file in it written whole before any
// appears.
//
// A path where nothing is yet gets a directory built under a hidden name
// beside it and renamed to it when done, so that it appears complete or not
// at all. An existing directory (or one a symbolic link leads to) keeps its
// identity, its mode and every file the run does not write: the new files
// are built in a hidden directory inside it, on its own file system, and
// renamed into it one by one at commit with the signals held, replacing the
// files of the same names. A name there that is not a regular file (a
// directory, a link, a device) is refused before anything is renamed, never
// replaced. Anything else at the path is refused when it is opened.
//
// While the hidden directory exists, SIGINT, SIGTERM, SIGHUP and SIGPIPE
// remove it and what it holds before they end the process.
class OutputDirectory {
public:
    // Throws Failure(OutputUnwritable) naming the path when it cannot.
    explicit OutputDirectory(std::string path);
    // Removes the hidden directory and its files unless publish() succeeded.
    ~OutputDirectory();
    OutputDirectory(const OutputDirectory&) = delete;
    OutputDirectory& operator=(const OutputDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Empty until the directory has been opened.
    const std::string& tempPath() const { return temp_; }

    // Writes the file name (a plain name, no '/') into the hidden directory
    // and syncs it; throws Failure(OutputUnwritable) naming path/name.
    void write(const std::string& name, std::string_view contents);
    // Checks that every file may take its place; throws as write().
    void finish();
    // Renames the files, or the directory, in.
    void publish();

private:
    [[noreturn]] void unwritable(const std::string& what) const;

    std::string path_;    // as given, for messages
    std::string target_;  // the directory the files go to (or that is made)
    std::string temp_;
    bool existing_ = false;  // the files are renamed into target_ one by one
    int tempFd_ = -1, targetFd_ = -1;
    int slot_ = -1;
    std::vector<std::string> names_;
    bool finished_ = false;
    bool committed_ = false;
};

// How messages name standard output.
inline constexpr const char* STDOUT_NAME = "<stdout>";

// One output option's destination: standard output for "-", a file otherwise.
class Output {
public:
    // stdoutName is how messages name standard output.
    Output(const std::string& path, std::ostream& standardOutput, std::string stdoutName);

    std::ostream& stream() { return file_ ? file_->stream() : standard_; }
    const std::string& name() const { return name_; }
    // The file's commit(), or a flush of standard output; throws
    // Failure(OutputUnwritable) when the output has failed.
    void commit() { finish(), publish(); }
    // Its halves, as OutputFile's; standard output is flushed by finish().
    void finish();
    void publish();

private:
    std::ostream& standard_;
    std::unique_ptr<OutputFile> file_;
    std::string name_;
};

// The outputs of one run, committed together: every one is written whole
// and checked (standard output and streams flushed, temporary files synced)
// before the first temporary file is renamed over its target, so that a run
// that fails anywhere, a drawing to a full device after its table say,
// leaves every file it would have replaced as it was. (What went to a stream
// cannot be taken back; it is at least never followed by a replaced file.)
class RunOutputs {
public:
    // What the run prints on standardOutput itself is flushed and checked
    // with the rest.
    explicit RunOutputs(std::ostream& standardOutput);
    // The destination for path ("-": standard output), opened at once, so that
    // an unwritable target stops the run before anything is written. A path
    // that is the same file as one added before throws Failure(SameFileTwice).
    Output& add(const std::string& path);
    // A directory of files built beside path (see OutputDirectory).
    OutputDirectory& addDirectory(const std::string& path);
    // Every output finished and checked, then all renamed in with the
    // signals above held, so that no signal falls between two of them.
    void commit();

private:
    std::ostream& standard_;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<OutputDirectory>> directories_;
    std::vector<std::string> paths_;  // of the files added, for the check
};

// A file a run names: an output's path ("-": standard output) or an input's
// ("-": standard input), with the option that names it (or STDOUT_NAME for
// what a run prints on standard output without being asked to).
struct NamedFile {
    std::string option;
    std::string path;
    bool input = false;
};

// Throws Failure(SameFileTwice) naming the first two of files that are one
// file, however spelled (./x and x, a link and its target, /dev/stdout and
// the file standard output was sent to), before anything is written. Only
// regular files, and paths where one would be made, are compared: a device,
// FIFO or socket is written as a stream, and "-" twice is the caller's
// StandardOutputShared. A file with an empty option is shown by its path
// alone.
void checkFilesDistinct(const std::vector<NamedFile>& files);

}  // namespace velmora::io
