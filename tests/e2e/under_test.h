// The programs the end-to-end tests run.
#pragma once

#include <string>
#include <vector>

// The vantrelle executable, with GLUT checking for GL errors after each frame.
inline std::vector<std::string> vantrelleCommand(const std::vector<std::string>& extraArgs = {})
{
    std::vector<std::string> command = {VANTRELLE_EXECUTABLE, "-gldebug"};
    command.insert(command.end(), extraArgs.begin(), extraArgs.end());
    return command;
}
