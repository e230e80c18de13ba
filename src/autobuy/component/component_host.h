#pragma once
// What the engine needs of the platform to get its component: creation by ProgID and the system's
// registration tool for the component's DLL.

#include "autobuy/component/dm_component.h"

#include <filesystem>
#include <memory>
#include <string>

// Creates components by ProgID and registers component DLLs with the system.
class ComponentHost {
public:
    virtual ~ComponentHost() = default;
    // Throws (any exception) when the component cannot be created.
    virtual std::unique_ptr<DmComponent> create(const std::string& progId) = 0;
    // Runs the registration tool on the DLL and returns when it has ended. Its outcome is not
    // reported: the next creation tells.
    virtual void runRegistrationTool(const std::filesystem::path& dllFullPath) = 0;
};
