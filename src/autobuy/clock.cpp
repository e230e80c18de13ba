#include "autobuy/clock.h"

std::thread startClockedThread(Clock& clock, std::function<void()> work)
{
    clock.addThread();
    try {
        return std::thread([&clock, work = std::move(work)] {
            struct Leave {
                Clock& clock;
                ~Leave() { clock.removeThread(); }
            } leave{clock};
            work();
        });
    } catch (...) {
        clock.removeThread();
        throw;
    }
}
