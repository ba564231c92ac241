// `airtime run`: one scene headless on the virtual clock, driven by an input file, with a JSON report.
#pragma once

#include "command_line.h"

namespace airtime {

class Engine;

// 0 when the run went through; 2 for an unknown scene, template or field, or a malformed file (one line on
// standard error, nothing else written).
int runCommand(Engine& engine, const CommandLine& cl);

}  // namespace airtime
