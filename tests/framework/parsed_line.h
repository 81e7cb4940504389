// A command line as the application parses it from the process's arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/app.h"
#include "platform/framework/command_line.h"

// args are what follows the program's name.
inline CCommandLineInfo ParsedLine(CWinApp& app, std::vector<std::string> args) {
    args.insert(args.begin(), "QuilloMDI");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    AfxWinInit(int(argv.size()), argv.data());
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    return info;
}
