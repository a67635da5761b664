#pragma once
// A message-box seam for tests: every box must be expected, in order, with its kind and text;
// questions get a scripted answer. Verify() fails the test on a box that was not expected or an
// expected box that never came.

#include "common/Message_Box.h"

#include <QString>
#include <QStringList>
#include <deque>

class Message_Recorder : public Message_Box {
public:
    enum class Kind { Error, Warning, Question };

    void Expect_Error(const QString& text) { Expected.push_back({Kind::Error, text, false}); }
    void Expect_Warning(const QString& text) { Expected.push_back({Kind::Warning, text, false}); }
    void Expect_Question(const QString& text, bool answer_yes)
    {
        Expected.push_back({Kind::Question, text, answer_yes});
    }

    void Error(const QString& text) override { Take(Kind::Error, text); }
    void Warning(const QString& text) override { Take(Kind::Warning, text); }
    bool Ask_Yes_No(const QString& text) override { return Take(Kind::Question, text); }

    // Empty when every box came as expected; otherwise what went wrong, one line per fault.
    QString Faults() const;

    // Every box shown so far, as "kind: text".
    QStringList Shown;

private:
    struct Box {
        Kind Which;
        QString Text;
        bool Answer;
    };
    bool Take(Kind kind, const QString& text);

    std::deque<Box> Expected;
    QStringList Unexpected;
};

// Fails the current test when the recorder saw anything but what it was told to expect.
#define VERIFY_MESSAGES(recorder)                                                                  \
    do {                                                                                           \
        const QString faults_ = (recorder).Faults();                                               \
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_));                                          \
    } while (false)
