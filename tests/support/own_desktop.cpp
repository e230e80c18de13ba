#include "own_desktop.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>

extern char** environ;

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

ChildProcess::ChildProcess(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    m_pid = pid;
}

ChildProcess::~ChildProcess()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

OwnDesktop::OwnDesktop(const std::string& size)
{
    // Xvfb picks a free display number itself and writes it down: test programs that start screens
    // of their own side by side never race for one.
    int numberPipe[2];
    if (pipe(numberPipe) != 0)
        throw std::runtime_error("no pipe for the X display number");
    m_server = std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd",
        std::to_string(numberPipe[1]), "-screen", "0", size + "x24", "-nolisten", "tcp",
        // No reset when the last client goes: an application made twice would otherwise meet the
        // server in the middle of its reset.
        "-noreset"});
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(numberPipe[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start with a " + size + " screen");
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    // The overlay's windows are X windows on this screen, whatever the tests around chose.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!waitFor([this] { return (m_other = XOpenDisplay(nullptr)) != nullptr; }, 10s))
        throw std::runtime_error("Xvfb did not start on " + display);
}

OwnDesktop::~OwnDesktop()
{
    XCloseDisplay(m_other);
    m_programs.clear();
    m_server.reset();
}

void OwnDesktop::startWithProperty(std::vector<std::string> program, const char* rootPropertyName)
{
    const std::string name = program.front();
    m_programs.push_back(std::make_unique<ChildProcess>(std::move(program)));
    if (!waitFor([&] { return rootProperty(rootPropertyName) != 0; }, 10s))
        throw std::runtime_error(name + " did not start");
}

void OwnDesktop::startWindowManager()
{
    startWithProperty({"openbox", "--sm-disable"}, "_NET_SUPPORTING_WM_CHECK");
}

void OwnDesktop::startWithSelection(std::vector<std::string> program, const char* selection)
{
    const std::string name = program.front();
    m_programs.push_back(std::make_unique<ChildProcess>(std::move(program)));
    const Atom atom = XInternAtom(m_other, selection, False);
    if (!waitFor([&] { return XGetSelectionOwner(m_other, atom) != 0; }, 10s))
        throw std::runtime_error(name + " did not start");
}

unsigned long OwnDesktop::rootProperty(const char* name) const
{
    const Atom property = XInternAtom(m_other, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    XGetWindowProperty(m_other, DefaultRootWindow(m_other), property, 0, 1, False, AnyPropertyType, &type, &format,
        &items, &remaining, &data);
    if (data && items == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}
