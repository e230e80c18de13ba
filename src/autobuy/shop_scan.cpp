#include "autobuy/shop_scan.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace {

// No client area comes near this many pixels; a coordinate beyond it is no position OCR can have
// read, and refusing it keeps the click point and the marker rectangle within the component's
// 32-bit integers.
constexpr long largestCoordinate = 1'000'000;

// Splits at every separator; an empty text is one empty piece, as the OCR result format needs.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

long coordinate(const std::vector<std::string>& pieces, size_t index, const std::string& entry)
{
    long value = 0;
    if (index < pieces.size()) {
        const std::string& piece = pieces[index];
        const char* end = piece.data() + piece.size();
        const auto [stop, error] = std::from_chars(piece.data(), end, value);
        if (!piece.empty() && error == std::errc() && stop == end && value >= -largestCoordinate &&
            value <= largestCoordinate)
            return value;
    }
    throw std::runtime_error("OCR entry without two decimal coordinates: " + entry);
}

} // namespace

std::vector<std::string> splitScan(const std::string& ocrText)
{
    return split(ocrText, '|');
}

EntryDecision decideEntry(const std::string& entry, const ChessSnapshot& lists, long clickDx, long clickDy)
{
    const std::vector<std::string> pieces = split(entry, '$');
    EntryDecision decision;
    decision.name = pieces.front();
    if (!contains(lists.chess, decision.name))
        return decision;
    if (contains(lists.chess_bn, decision.name)) {
        decision.kind = EntryDecision::EndPass;
        return decision;
    }
    decision.kind = EntryDecision::LookAtCard;
    decision.ocrX = coordinate(pieces, 1, entry);
    decision.ocrY = coordinate(pieces, 2, entry);
    decision.x = decision.ocrX + clickDx;
    decision.y = decision.ocrY + clickDy;
    return decision;
}

bool scanShows(const std::vector<std::string>& scan, const std::string& name, long x, long y, long tolerance)
{
    for (const std::string& entry : scan) {
        const std::vector<std::string> pieces = split(entry, '$');
        if (pieces.size() != 3 || pieces[0] != name)
            continue;
        long atX = 0, atY = 0;
        const auto read = [](const std::string& piece, long& value) {
            const char* end = piece.data() + piece.size();
            const auto [stop, error] = std::from_chars(piece.data(), end, value);
            return !piece.empty() && error == std::errc() && stop == end && value >= -largestCoordinate &&
                   value <= largestCoordinate;
        };
        if (read(pieces[1], atX) && read(pieces[2], atY) && std::labs(atX - x) <= tolerance &&
            std::labs(atY - y) <= tolerance)
            return true;
    }
    return false;
}
