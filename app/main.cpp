// The vexa executable: the headless game, the development dump and the profile tool.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vexa::app::ParseResult parsed = vexa::app::ParseCommandLine(args);
  if (!parsed.line) {
    std::cerr << "vexa: " << parsed.error << "\n" << vexa::app::UsageText();
    return 2;
  }
  return vexa::app::Run(*parsed.line, std::cout, std::cerr);
}
