#pragma once
// A test's way to a window's control: by its objectName, stopping the test when it is missing.

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

template <class T> T* Child(const QObject* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}

// The control of that name in the window itself, not in one of the dialogs it owns (which may
// have a control of the same name).
template <class T> T* Own_Child(const QWidget* window, const QString& name)
{
    for (T* child : window->findChildren<T*>(name))
        if (child->window() == window)
            return child;
    qFatal("no control %s of its own in %s", qPrintable(name), qPrintable(window->objectName()));
}
