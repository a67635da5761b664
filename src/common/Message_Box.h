#pragma once
// The one seam through which every window talks to the user in a modal box: an error (error
// icon, OK), a warning (warning icon, OK), a piece of information (information icon, OK) or a
// question (question icon, Yes and No; only Yes goes on), or a question that may also go back
// (Yes, No and Cancel). The program installs the real boxes;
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

    // A question with Yes, No and Cancel (question icon); Escape and the close box answer
    // Cancel. A seam that cannot ask it answers Cancel, which changes nothing.
    enum class Answer { Yes, No, Cancel };
    virtual Answer Ask_Yes_No_Cancel(const QString& text)
    {
        static_cast<void>(text);
        return Answer::Cancel;
    }
};
