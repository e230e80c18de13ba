#pragma once
// The [ui] opacity of every overlay window, the guide panels built later included.

class QObject;

// Every window of the program that is shown from now on gets the opacity; `owner` ends it.
void applyWindowOpacity(QObject& owner, double opacity);

// The shown windows take the new opacity at once, and every window shown later takes it too.
void changeWindowOpacity(double opacity);
