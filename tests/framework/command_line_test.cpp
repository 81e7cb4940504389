// The command line's switches, as ParseCommandLine hands them to
// CCommandLineInfo.
#include "platform/framework/command_line.h"

#include "platform/framework/app.h"
#include "tests/framework/parsed_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds argument lists through ParseCommandLine and checks the command, file name and printer name
// that come out. Each LineCase row pairs the arguments with the expected values, and Parse turns
// one list into a CCommandLineInfo.
struct LineCase {
    std::vector<std::string> args;
    int command;
    const char* file;
    const char* printer;
};

// A new CWinApp for each call keeps one argument list from affecting the next.
CCommandLineInfo Parse(std::vector<std::string> args) {
    CWinApp app;
    return ParsedLine(app, std::move(args));
}

TEST(CommandLineTest, SwitchesAndFileNames) {
    // "/p" and "-P" must give the same command, so neither the prefix nor the case matters there.
    // After "/pt" the first name is the file and the second the printer.
    const LineCase cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{"a.qlo"}, CCommandLineInfo::FileOpen, "a.qlo", ""},
        {{"/home/me/a.qlo"}, CCommandLineInfo::FileOpen, "/home/me/a.qlo", ""},
        {{"/p", "a.qlo"}, CCommandLineInfo::FilePrint, "a.qlo", ""},
        {{"-P", "a.qlo"}, CCommandLineInfo::FilePrint, "a.qlo", ""},
        {{"/pt", "a.qlo", "Laser", "drv", "port"}, CCommandLineInfo::FilePrintTo, "a.qlo", "Laser"},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", ""},
        {{"/Register"}, CCommandLineInfo::AppRegister, "", ""},
        {{"/regserver"}, CCommandLineInfo::AppRegister, "", ""},
        {{"-Unregister"}, CCommandLineInfo::AppUnregister, "", ""},
    };
    for (const LineCase& c : cases) {
        const CCommandLineInfo info = Parse(c.args);
        // The first argument labels a failure. The empty list needs its own label because front()
        // on an empty vector is undefined.
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(info.m_nShellCommand, c.command) << shown;
        EXPECT_EQ(info.m_strFileName, c.file) << shown;
        EXPECT_EQ(info.m_strPrinterName, c.printer) << shown;
    }
}

TEST(CommandLineTest, HelpAndEveryFileNamed) {
    for (const char* help : {"--help", "-h", "/?", "-?"})
        EXPECT_EQ(Parse({help}).m_nShellCommand, CCommandLineInfo::AppHelp) << help;
    // The first name goes to m_strFileName and the rest, in order, to m_strMoreFileNames.
    const CCommandLineInfo several = Parse({"a.qlo", "b.qlo", "c.qlo"});
    EXPECT_EQ(several.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(several.m_strFileName, "a.qlo");
    EXPECT_EQ(several.m_strMoreFileNames, (std::vector<CString>{"b.qlo", "c.qlo"}));
    // After /pt the further names are the printer's, not files.
    EXPECT_TRUE(Parse({"/pt", "a.qlo", "Laser", "drv", "port"}).m_strMoreFileNames.empty());
}

} // namespace
