#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.exitCode) return *command.exitCode;
    return 0;
}
