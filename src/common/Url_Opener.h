#pragma once
// Asks the desktop to open a web address (the shell's "open" action).

#include <QString>

class Url_Opener {
public:
    virtual ~Url_Opener() = default;
    virtual void Open(const QString& url) = 0;
};
