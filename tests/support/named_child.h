#pragma once
// A window's widget or layout by its object name, as the tests reach into windows: the layouts'
// generated widget sets stay private to their windows.

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>
#include <typeinfo>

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

// The first child of that type anywhere below the parent, for the windows that hold one of it and
// leave it unnamed; none throws, as above.
template <class Child>
Child& namedChild(const QObject& parent)
{
    auto* child = parent.findChild<Child*>();
    if (!child)
        throw std::runtime_error(std::string("no child of type ") + typeid(Child).name());
    return *child;
}
