#include "cli/path_options.h"

#include <vector>

#include "cli/io_names.h"
#include "cli/output_file.h"
#include "io/failure.h"

namespace velmora::cli {

void checkPaths(std::initializer_list<PathOption> paths, bool otherOnStandardOutput, const PathOption* toStandard)
{
    for (const PathOption& p : paths)
        if (p.given() && p.path.empty()) throw Failure(ErrorKind::EmptyFileName, p.option->get_name());
    if (toStandard && toStandard->standard() && otherOnStandardOutput)
        throw Failure(ErrorKind::StandardOutputShared, toStandard->option->get_name() + " -");
}

void checkDistinct(std::initializer_list<PathOption> outputs, bool printsOnStandardOutput,
                   std::initializer_list<PathOption> inputs)
{
    std::vector<NamedFile> files;
    for (const PathOption& p : outputs)
        if (p.given()) files.push_back({p.option->get_name(), p.path, false});
    if (printsOnStandardOutput) files.push_back({STDOUT_NAME, "-", false});
    for (const PathOption& p : inputs)
        if (p.given() && !p.path.empty()) files.push_back({p.option->get_name(), p.path, true});
    checkFilesDistinct(files);
}

}  // namespace velmora::cli
