#include "cli/command.h"

#include "cli/culvert_command.h"
#include "cli/profile_command.h"
#include "cli/reach_command.h"
#include "cli/structure_command.h"
#include "cli/table_command.h"

namespace velmora::cli {

std::vector<std::unique_ptr<Command>> addCommands(CLI::App& app)
{
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<TableCommand>(app));
    commands.push_back(std::make_unique<ProfileCommand>(app));
    commands.push_back(std::make_unique<ReachCommand>(app));
    commands.push_back(std::make_unique<CulvertCommand>(app));
    commands.push_back(std::make_unique<StructureCommand>(app));  // weir, gate and orifice
    return commands;
}

}  // namespace velmora::cli
