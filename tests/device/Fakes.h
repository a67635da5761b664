#pragma once
// Scripted stand-ins for the network and process edges of the update dialog.

#include "device/Icmp_Echo.h"
#include "device/Program_Runner.h"

#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

// Answers echo requests from a script; the last entry repeats once the script is used up.
class Fake_Echo : public Echo_Client {
public:
    explicit Fake_Echo(std::vector<Echo_Result> script) : Script(std::move(script)) {}

    Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) override
    {
        std::lock_guard lock(Guard);
        Calls << QStringLiteral("%1 [%2] %3").arg(host, QString::fromUtf8(data)).arg(timeout_ms);
        const size_t k = std::min(Next++, Script.size() - 1);
        return Script[k];
    }

    int Count() const { return static_cast<int>(Calls.size()); }

    QStringList Calls; // "host [data] timeout" per request

private:
    std::vector<Echo_Result> Script;
    size_t Next = 0;
    std::mutex Guard;
};

// Records the programs started; the program "runs" for the given number of polls.
class Fake_Runner : public Program_Runner {
public:
    bool Start(const QString& program, QString* error) override
    {
        Started << program;
        if (!Starts && error)
            *error = QStringLiteral("refused");
        Polls_Left = Run_Polls;
        return Starts;
    }
    bool Is_Running() override
    {
        if (While_Running)
            While_Running();
        return Polls_Left-- > 0;
    }
    void Let_Go() override {}

    bool Starts = true;
    int Run_Polls = 0;
    std::function<void()> While_Running;
    QStringList Started;

private:
    int Polls_Left = 0;
};
