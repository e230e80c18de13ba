// The auto list's operations, each at its good and its bad arguments.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/component/simulated/simulated_game.h"
#include "seam_fakes.h"
#include "virtual_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Names = std::vector<std::string>;

class AutoList : public testing::Test {
protected:
    AutoList() { fresh(); }

    // A new engine, with empty lists.
    void fresh()
    {
        m_engine.reset();
        m_host.then([this] { return std::make_unique<SimulatedGame>(Scenario{}, m_clock); });
        m_engine = std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings, m_log.sink());
    }

    // A new engine with both lists set as given, through the operations themselves.
    void lists(const Names& chess, const Names& chess_bn)
    {
        fresh();
        for (const std::string& name : chess_bn) {
            m_engine->setChess({name});
            m_engine->Chess_bn_Add(0);
        }
        m_engine->setChess(chess);
        m_logStart = m_log.lines().size();
    }

    // The log lines written since lists().
    Names logged() const
    {
        const Names lines = m_log.lines();
        return Names(lines.begin() + static_cast<long>(m_logStart), lines.end());
    }

    VirtualClock m_clock;
    ScriptedHost m_host;
    RecordingWarningBox m_warnings{m_clock};
    LogLines m_log;
    std::unique_ptr<AutoOPlayingChess> m_engine;
    size_t m_logStart = 0;
};

// One operation on given lists and what it leaves behind.
struct ListCase {
    const char* what;
    Names chess;
    Names chess_bn;
    std::function<std::optional<bool>(AutoOPlayingChess&)> operation; // delChess_bn's answer, if any
    Names chessAfter;
    Names chess_bnAfter;
    std::optional<bool> answer;
};

TEST_F(AutoList, OperationsChangeWhatTheySayAndNothingAtBadArguments)
{
    const auto none = [](auto op) {
        return [op](AutoOPlayingChess& engine) -> std::optional<bool> {
            op(engine);
            return std::nullopt;
        };
    };
    const ListCase cases[] = {
        {"chessAdd appends a new name", {"A"}, {}, none([](auto& e) { e.chessAdd("B"); }), {"A", "B"}, {}, {}},
        {"chessAdd keeps a wanted name once", {"A", "B"}, {}, none([](auto& e) { e.chessAdd("A"); }), {"A", "B"}, {},
            {}},
        {"removeChess removes the first occurrence", {"A", "B", "A"}, {}, none([](auto& e) { e.removeChess("A"); }),
            {"B", "A"}, {}, {}},
        {"removeChess of an unwanted name", {"A"}, {}, none([](auto& e) { e.removeChess("Z"); }), {"A"}, {}, {}},
        {"removeChess leaves the skip list", {"A"}, {"A"}, none([](auto& e) { e.removeChess("A"); }), {}, {"A"}, {}},
        {"setChess replaces the whole, duplicates and all", {"A"}, {"A"}, none([](auto& e) {
             e.setChess({"C", "C", "B"});
         }),
            {"C", "C", "B"}, {"A"}, {}},
        {"Chess_bn_Add sets aside the name at the index", {"A", "B"}, {}, none([](auto& e) { e.Chess_bn_Add(1); }),
            {"A", "B"}, {"B"}, {}},
        {"Chess_bn_Add does not look for an earlier entry", {"A", "B"}, {"B"}, none([](auto& e) { e.Chess_bn_Add(1); }),
            {"A", "B"}, {"B", "B"}, {}},
        {"Chess_bn_Add below the list", {"A"}, {}, none([](auto& e) { e.Chess_bn_Add(-1); }), {"A"}, {}, {}},
        {"Chess_bn_Add past the end", {"A"}, {}, none([](auto& e) { e.Chess_bn_Add(1); }), {"A"}, {}, {}},
        {"removeChess_bn removes the first occurrence", {"A"}, {"B", "A", "B"},
            none([](auto& e) { e.removeChess_bn("B"); }), {"A"}, {"A", "B"}, {}},
        {"removeChess_bn of a name not set aside", {"A"}, {"A"}, none([](auto& e) { e.removeChess_bn("Z"); }), {"A"},
            {"A"}, {}},
        {"delChess_bn takes one occurrence back", {"A", "B"}, {"B", "B"}, [](auto& e) { return e.delChess_bn(1); },
            {"A", "B"}, {"B"}, true},
        {"delChess_bn of a name not set aside", {"A", "B"}, {"B"}, [](auto& e) { return e.delChess_bn(0); }, {"A", "B"},
            {"B"}, false},
        {"delChess_bn below the list", {"A"}, {"A"}, [](auto& e) { return e.delChess_bn(-1); }, {"A"}, {"A"}, false},
        {"delChess_bn past the end", {"A"}, {"A"}, [](auto& e) { return e.delChess_bn(1); }, {"A"}, {"A"}, false},
        {"delChess_bn on an empty list", {}, {"A"}, [](auto& e) { return e.delChess_bn(0); }, {}, {"A"}, false},
        {"delChess below the list", {"A"}, {}, none([](auto& e) { e.delChess(-1); }), {"A"}, {}, {}},
        {"delChess past the end", {"A", "B"}, {}, none([](auto& e) { e.delChess(2); }), {"A", "B"}, {}, {}},
        {"delChess leaves the skip list", {"A", "B"}, {"A"}, none([](auto& e) { e.delChess(0); }), {"B"}, {"A"}, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        lists(c.chess, c.chess_bn);
        EXPECT_EQ(c.operation(*m_engine), c.answer);
        const ChessSnapshot after = m_engine->chessSnapshot();
        EXPECT_EQ(after.chess, c.chessAfter);
        EXPECT_EQ(after.chess_bn, c.chess_bnAfter);
    }
}

TEST_F(AutoList, DelChessLogsTheListLeftAndNothingAtABadIndex)
{
    lists({"安妮", "盖伦", "拉克丝"}, {});
    m_engine->delChess(1);
    m_engine->delChess(2);
    m_engine->delChess(-1);
    m_engine->delChess(0);
    m_engine->delChess(0);

    EXPECT_THAT(logged(), ElementsAre("['安妮', '拉克丝']", "['拉克丝']", "[]"));
}

TEST_F(AutoList, ReadsForTheWindows)
{
    lists({"A", "B"}, {"B", "Z"});

    EXPECT_EQ(m_engine->chessCount(), 2);
    EXPECT_EQ(m_engine->chessAt(1), "B");
    EXPECT_EQ(m_engine->chessAt(2), std::nullopt);
    EXPECT_EQ(m_engine->chessAt(-1), std::nullopt);
    EXPECT_TRUE(m_engine->inChess("A"));
    EXPECT_FALSE(m_engine->inChess("Z"));
    EXPECT_TRUE(m_engine->inChess_bn("Z")); // set aside, no longer wanted
    EXPECT_FALSE(m_engine->inChess_bn("A"));
    EXPECT_THAT(m_engine->chessCopy(), ElementsAre("A", "B"));
    EXPECT_THAT(m_engine->chess_bnCopy(), ElementsAre("B", "Z"));
}

TEST_F(AutoList, StartsEmpty)
{
    EXPECT_THAT(m_engine->chessCopy(), IsEmpty());
    EXPECT_THAT(m_engine->chess_bnCopy(), IsEmpty());
    EXPECT_EQ(m_engine->chessCount(), 0);
}

// Each snapshot is taken under one hold of the lock: while another thread switches between two
// states of both lists, a snapshot never mixes them.
TEST_F(AutoList, SnapshotNeverMixesTwoStates)
{
    m_engine->setChess({"A"});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            const std::string name = i % 2 ? "A" : "B";
            m_engine->setChess({name});
            m_engine->Chess_bn_Add(0);
            m_engine->removeChess_bn(name);
        }
    });
    int mixed = 0;
    for (int i = 0; i < 20000; ++i) {
        const ChessSnapshot snapshot = m_engine->chessSnapshot();
        const bool consistent = snapshot.chess.size() == 1 && snapshot.chess_bn.size() <= 1 &&
                                (snapshot.chess_bn.empty() || snapshot.chess_bn[0] == snapshot.chess[0]);
        mixed += consistent ? 0 : 1;
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
}

} // namespace
