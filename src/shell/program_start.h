#pragma once
// What start-up asks of the platform before anything else and when it gives up. Declared here
// once and defined in one file per platform folder.

#include <string>

// Makes the folder of the running program its working directory, so that the settings, the
// picture cache and the saved list are the program's own wherever it was started from. Throws
// std::runtime_error when it cannot.
void enterProgramFolder();

// Says why start-up failed on standard error; on Windows, where a program started from Explorer
// has no console, also in a message box, and returns once the player has closed it.
void reportStartupFailure(const std::string& reason);
