#pragma once
// What start-up asks of the platform before anything else and when it gives up. Declared here
// once and defined in one file per platform folder.

#include <string>

// Makes the folder of the running program its working directory, so that the settings, the
// picture cache and the saved list are the program's own wherever it was started from. Throws
// std::runtime_error when it cannot.
void enterProgramFolder();

// Called just before the application that measured the screen goes, when another is made after it:
// what the platform's fonts have loaded stays for the next application. On Linux Qt's font database
// destroys fontconfig's configuration with its application, and loads it first (several
// milliseconds of parsing) when the application never drew a text; one reference held keeps that
// single configuration for the application made next. Windows keeps nothing of the kind.
void keepFontsForTheNextApplication();

// Says why start-up failed on standard error; on Windows, where a program started from Explorer
// has no console, also in a message box, and returns once the player has closed it.
void reportStartupFailure(const std::string& reason);
