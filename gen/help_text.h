// The text of --help, made from the tables of kinds, marks and layouts.
#pragma once

#include <string>

namespace gen {

std::string HelpText();

}  // namespace gen
