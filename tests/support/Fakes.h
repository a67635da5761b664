#pragma once
// Stand-ins for the program's edges to the outside world: an echo client with scripted answers,
// an updater runner that only records, version checks that wait for the test's answer, a link
// opener that records, file dialogs that answer from a script and a clock the test moves. The
// message boxes have their own stand-in, Message_Recorder.

#include "Fake_Clock.h"
#include "app/Version_Check.h"
#include "common/File_Chooser.h"
#include "common/Url_Opener.h"
#include "device/Icmp_Echo.h"
#include "device/Program_Runner.h"

#include <QStringList>
#include <QThread>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// Answers echo requests from a script; the last entry repeats once the script is used up. With a
// clock, each request takes its time on it: an unanswered one its whole time-out, an answered one
// Reply_Ms, an error none.
class Fake_Echo : public Echo_Client {
public:
    explicit Fake_Echo(std::vector<Echo_Result> script = {Echo_Result::No_Reply()})
        : Script(std::move(script))
    {
    }

    Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) override
    {
        if (Delay_Ms > 0)
            QThread::msleep(Delay_Ms);
        std::lock_guard lock(Guard);
        Calls << QStringLiteral("%1 [%2] %3").arg(host, QString::fromUtf8(data)).arg(timeout_ms);
        const size_t k = std::min(Next++, Script.size() - 1);
        if (Time)
            Time->Pass(Script[k].Outcome == Echo_Result::Kind::No_Reply ? timeout_ms
                       : Script[k].Outcome == Echo_Result::Kind::Reply  ? Reply_Ms
                                                                        : 0);
        return Script[k];
    }

    int Count() const { return static_cast<int>(Calls.size()); }

    QStringList Calls; // "host [data] timeout" per request
    int Delay_Ms = 0;  // how long each request takes in real time
    Fake_Clock* Time = nullptr;
    int Reply_Ms = 5;

private:
    std::vector<Echo_Result> Script;
    size_t Next = 0;
    std::mutex Guard;
};

// Records the programs started; the program "runs" for the given number of looks at it (one
// every 10 ms of the update sequence), then ends with Exit. Let_Go is recorded.
class Fake_Runner : public Program_Runner {
public:
    bool Start(const QString& program, Start_Failure* failure) override
    {
        Started << program;
        if (!Starts && failure)
            *failure = Refusal;
        Polls_Left = Starts ? Run_Polls : 0;
        return Starts;
    }
    bool Is_Running() override
    {
        if (Polls_Left <= 0)
            return false;
        if (While_Running)
            While_Running();
        --Polls_Left;
        return true;
    }
    Program_Exit Last_Exit() const override { return Exit; }
    void Let_Go() override { ++Let_Go_Count; }

    bool Starts = true;
    Start_Failure Refusal{QStringLiteral("refused")};
    int Let_Go_Count = 0;
    int Run_Polls = 0;
    Program_Exit Exit;
    std::function<void()> While_Running;
    QStringList Started;

private:
    int Polls_Left = 0;
};

// Version checks that wait until the test answers them, oldest first.
class Fake_Version : public Version_Source {
public:
    void Check_Version(QObject*, std::function<void(Version_Answer)> done) override
    {
        Pending.push_back(std::move(done));
    }
    void Answer(Version_Answer answer)
    {
        auto done = std::move(Pending.front());
        Pending.pop_front();
        done(answer);
    }
    std::deque<std::function<void(Version_Answer)>> Pending;
};

// Records the addresses the program asks the desktop to open.
class Url_Recorder : public Url_Opener {
public:
    void Open(const QString& url) override { Opened.append(url); }
    QStringList Opened;
};

// Answers the file dialogs from a script, in order: each question takes the next answer (a path,
// or empty for Cancel); a question with no answer left is answered Cancel. Every question is
// recorded as "save <title> | <proposed> | <filter>" or "open <title> | <folder> | <filter>".
class Chooser_Script : public File_Chooser {
public:
    QString Save_File(const QString& title, const QString& proposed, const QString& filter) override
    {
        return Take(QStringLiteral("save ") + title + QStringLiteral(" | ") + proposed +
                    QStringLiteral(" | ") + filter);
    }
    QString Open_File(const QString& title, const QString& folder, const QString& filter) override
    {
        return Take(QStringLiteral("open ") + title + QStringLiteral(" | ") + folder +
                    QStringLiteral(" | ") + filter);
    }

    std::deque<QString> Answers;
    QStringList Asked;

private:
    QString Take(const QString& question)
    {
        Asked.append(question);
        if (Answers.empty())
            return QString();
        QString answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};
