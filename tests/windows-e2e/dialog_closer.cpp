// zandrel_e2e_dialog CAPTION SECONDS: a Windows program that the end-to-end test runs under the
// same Wine as the packaged program, to look at a message box that program shows as a player
// would: it waits for the visible dialog (class #32770) with that caption, writes its text to
// standard output in UTF-8 and presses its OK button. Exit status 0 when it closed one, 2 when
// none came. (Its icon is not told: each process has icon handles of its own.)

#include "autobuy/component/com/wide_text.h"
#include "message_boxes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: zandrel_e2e_dialog CAPTION SECONDS\n", stderr);
        return 1;
    }
    const std::optional<HWND> box = waitForDialog(toWide(argv[1]), std::chrono::seconds(std::atoi(argv[2])), true);
    if (!box)
        return 2;
    const MessageBoxView view = describe(*box);
    const std::string shown = toUtf8(view.text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
    pressOk(*box);
    return 0;
}
