#pragma once
// What a player reads when start-up fails, on standard error and (Windows) in the box: Chinese
// first, saying what went wrong and where, then the technical detail for a bug report.

#include <exception>
#include <string>

std::string startupFailureText(const std::exception& error);
