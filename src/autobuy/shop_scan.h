#pragma once
// How the shop watcher reads one OCR scan against the lists of its cycle, apart from the
// component: the scan's entries, and what each entry asks the watcher to do.

#include "autobuy/auto_o_playing_chess.h"

#include <string>
#include <vector>

// The entries of an OCR result: the text split at every "|", in order. An empty text is one empty
// entry, which is never a wanted name.
std::vector<std::string> splitScan(const std::string& ocrText);

// What one entry asks for: nothing (its name is not wanted), the end of the pass over the scan
// (the name is wanted but set aside), or a look at its card, at the card's click point.
struct EntryDecision {
    enum Kind { Pass, EndPass, LookAtCard };
    Kind kind = Pass;
    std::string name; // the entry's name (before its first "$")
    long x = 0; // the click point, for LookAtCard
    long y = 0;
    long ocrX = 0; // where OCR found the name, for LookAtCard
    long ocrY = 0;
};

// Decides for one entry ("name$x$y") by exact membership in the cycle's lists; the click point is
// the name's position plus the click offset. Throws std::runtime_error for a wanted, not
// set-aside entry without two decimal coordinates.
EntryDecision decideEntry(const std::string& entry, const ChessSnapshot& lists, long clickDx = 40, long clickDy = -30);

// Whether a reading of the shop shows the name within `tolerance` pixels of (x, y) on both axes.
bool scanShows(const std::vector<std::string>& scan, const std::string& name, long x, long y, long tolerance);
