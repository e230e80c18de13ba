#include "autobuy/auto_o_playing_chess.h"

#include <algorithm>

// Every operation holds the list lock for its whole duration and calls nothing else meanwhile;
// the one that logs builds its line under the lock and writes it after.

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool eraseFirst(std::vector<std::string>& list, const std::string& name)
{
    const auto found = std::find(list.begin(), list.end(), name);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

bool isIndexOf(const std::vector<std::string>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

} // namespace

void AutoOPlayingChess::chessAdd(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_listLock);
    if (!contains(chess, name))
        chess.push_back(name);
}

void AutoOPlayingChess::delChess(int index)
{
    std::string line;
    {
        std::lock_guard<std::mutex> hold(m_listLock);
        if (!isIndexOf(chess, index))
            return;
        chess.erase(chess.begin() + index);
        line = diag::names(chess);
    }
    m_log(line);
}

void AutoOPlayingChess::removeChess(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_listLock);
    eraseFirst(chess, name);
}

bool AutoOPlayingChess::delChess_bn(int index)
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return isIndexOf(chess, index) && eraseFirst(chess_bn, chess[static_cast<size_t>(index)]);
}

void AutoOPlayingChess::Chess_bn_Add(int index)
{
    std::lock_guard<std::mutex> hold(m_listLock);
    if (isIndexOf(chess, index))
        chess_bn.push_back(chess[static_cast<size_t>(index)]);
}

void AutoOPlayingChess::setChess(std::vector<std::string> names)
{
    std::lock_guard<std::mutex> hold(m_listLock);
    chess = std::move(names);
}

void AutoOPlayingChess::removeChess_bn(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_listLock);
    eraseFirst(chess_bn, name);
}

ChessSnapshot AutoOPlayingChess::chessSnapshot() const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return {chess, chess_bn};
}

int AutoOPlayingChess::chessCount() const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return static_cast<int>(chess.size());
}

std::optional<std::string> AutoOPlayingChess::chessAt(int index) const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    if (!isIndexOf(chess, index))
        return std::nullopt;
    return chess[static_cast<size_t>(index)];
}

bool AutoOPlayingChess::inChess(const std::string& name) const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return contains(chess, name);
}

bool AutoOPlayingChess::inChess_bn(const std::string& name) const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return contains(chess_bn, name);
}

std::vector<std::string> AutoOPlayingChess::chessCopy() const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return chess;
}

std::vector<std::string> AutoOPlayingChess::chess_bnCopy() const
{
    std::lock_guard<std::mutex> hold(m_listLock);
    return chess_bn;
}
