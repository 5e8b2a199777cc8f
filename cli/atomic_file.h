// An output file that appears only whole: it is written to a temporary file in
// the target's directory and renamed over the target when the writing is done.
#pragma once

#include <fstream>
#include <string>

namespace velmora::cli {

class AtomicFile {
public:
    // Creates the temporary file; throws Failure(OutputUnwritable) naming the
    // target when it cannot.
    explicit AtomicFile(std::string target);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& stream() { return out_; }
    const std::string& tempPath() const { return temp_; }

    // Closes the temporary file and renames it over the target; throws
    // Failure(OutputUnwritable) when either fails (the temporary file is then
    // removed by the destructor).
    void commit();

private:
    std::string target_;
    std::string temp_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace velmora::cli
