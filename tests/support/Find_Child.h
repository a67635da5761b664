#pragma once
// A test's way to a window's control: by its objectName, stopping the test when it is missing.

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T> T* Child(const QObject* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}
