// The vexa executable: the headless game, the development dump, the profile tool and the campaign.
#include <iostream>
#include <string>
#include <vector>

#include "app/campaign_runner.h"
#include "app/command_line.h"
#include "app/game_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "campaign") {
    return vexa::app::RunCampaign(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  vexa::app::ParseResult parsed = vexa::app::ParseCommandLine(args);
  if (!parsed.line) {
    std::cerr << "vexa: " << parsed.error << "\n" << vexa::app::UsageText();
    return 2;
  }
  return vexa::app::Run(*parsed.line, std::cout, std::cerr);
}
