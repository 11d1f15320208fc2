/*
 * Answers with the version text that the build supplies as BALLRACE_VERSION.
 */
#include "app/Version.h"

std::string_view GameVersion() { return BALLRACE_VERSION; }
