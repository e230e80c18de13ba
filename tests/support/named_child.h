#pragma once
// A window's widget or layout by its object name, as the tests reach into windows: the layouts'
// generated widget sets stay private to their windows.

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The child of that type and name anywhere below the parent; a missing one throws, which fails
// the test that asked.
template <class Child>
Child& namedChild(const QObject& parent, const char* objectName)
{
    auto* child = parent.findChild<Child*>(QString::fromLatin1(objectName));
    if (!child)
        throw std::runtime_error(std::string("no child named ") + objectName);
    return *child;
}
