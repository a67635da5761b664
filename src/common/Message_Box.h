#pragma once
// The one seam through which every window talks to the user in a modal box: an error (error
// icon, OK), a warning (warning icon, OK), a piece of information (information icon, OK) or a
// question (question icon, Yes and No; only Yes goes on). The program installs the real boxes;
// tests install a recorder with scripted answers.

#include <QString>

class Message_Box {
public:
    virtual ~Message_Box() = default;
    virtual void Error(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    // True only when the user answers Yes.
    virtual bool Ask_Yes_No(const QString& text) = 0;
};
