#pragma once
// A message-box seam for tests: every box must be expected, in order, with its kind and text;
// questions get a scripted answer. A box that was not expected fails the running test at once
// (a question is then answered No); an expected box that never came fails it when the recorder
// goes away at the end of the test, unless the test has failed already. VERIFY_MESSAGES checks
// in the middle of a test that every box expected so far has come.

#include "common/Message_Box.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class Message_Recorder : public Message_Box {
public:
    enum class Kind { Error, Warning, Information, Question, Choice };

    Message_Recorder() = default;
    Message_Recorder(const Message_Recorder&) = delete;
    Message_Recorder& operator=(const Message_Recorder&) = delete;
    ~Message_Recorder() override;

    void Expect_Error(const QString& text) { Expected.push_back({Kind::Error, text, false}); }
    void Expect_Warning(const QString& text) { Expected.push_back({Kind::Warning, text, false}); }
    void Expect_Information(const QString& text)
    {
        Expected.push_back({Kind::Information, text, false});
    }
    // An information box whose whole text matches pattern (a regular expression), for a text
    // that holds what the test cannot know ahead, such as the time.
    void Expect_Information_Matching(const QString& pattern)
    {
        Expected.push_back({Kind::Information, pattern, false, true});
    }
    void Expect_Question(const QString& text, bool answer_yes)
    {
        Expected.push_back({Kind::Question, text, answer_yes});
    }

    // A Yes/No/Cancel question and its scripted answer.
    void Expect_Choice(const QString& text, Answer answer)
    {
        Expected.push_back({Kind::Choice, text, false, false, answer});
    }

    void Error(const QString& text) override { Take(Kind::Error, text); }
    void Warning(const QString& text) override { Take(Kind::Warning, text); }
    void Information(const QString& text) override { Take(Kind::Information, text); }
    bool Ask_Yes_No(const QString& text) override { return Take(Kind::Question, text); }
    Answer Ask_Yes_No_Cancel(const QString& text) override;

    // Empty when every box expected so far has come; otherwise one line per box still awaited.
    QString Faults() const;

    // Every box shown so far, as "kind: text".
    QStringList Shown;

private:
    struct Box {
        Kind Which;
        QString Text;
        bool Answer;
        bool Is_Pattern = false; // Text is a regular expression the whole text must match
        Message_Box::Answer Choice = Message_Box::Answer::Cancel;
    };
    // The box expected next, when it is of kind and text; otherwise the test fails.
    std::optional<Box> Next(Kind kind, const QString& text);
    bool Take(Kind kind, const QString& text);

    std::deque<Box> Expected;
};

// Fails the current test when a box expected so far has not come.
#define VERIFY_MESSAGES(recorder)                                                                  \
    do {                                                                                           \
        const QString faults_ = (recorder).Faults();                                               \
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_));                                          \
    } while (false)
