// A program that is not the system's registration tool: copied into a working directory as
// regsvr32.exe, it shows whether a caller ran it in the real tool's place by leaving a file.

#include <fstream>

int main()
{
    std::ofstream("decoy-regsvr32-ran.txt") << "ran\n";
    return 0;
}
