/*
 * Runs the reachability test. Each attempt sends one echo request on a worker thread through
 * std::async. Meanwhile the calling thread waits on the future in Reachability_Poll_Ms slices and
 * calls between_polls after each one. The loop ends after Replies_Needed replies with data, after
 * the time limit, or at once on an Error outcome.
 */
#include "device/Reachability.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <future>

int Ping_Res_Of(const Echo_Result& reply)
{
    // A Reply that carried no data counts as 2, the same as any failed request.
    return reply.Outcome == Echo_Result::Kind::Reply && reply.Data_Bytes > 0 ? 1 : 2;
}

Reachability Run_Reachability_Test(Echo_Client& client, const QString& address,
                                   const std::function<void(int attempt)>& attempt_starts,
                                   const std::function<void()>& between_polls)
{
    Reachability test;
    QElapsedTimer start;
    start.start();
    int replies = 0;
    for (int attempt = 1;; ++attempt) {
        attempt_starts(attempt);
        std::future<Echo_Result> pending = std::async(std::launch::async, [&client, address] {
            return client.Echo(address, address.toUtf8(), Echo_Timeout_Ms);
        });
        while (pending.wait_for(std::chrono::milliseconds(Reachability_Poll_Ms)) !=
               std::future_status::ready)
            between_polls();
        const Echo_Result result = pending.get();
        if (result.Outcome == Echo_Result::Kind::Error) {
            test.Error = result;
            return test;
        }
        test.Ping_Res = Ping_Res_Of(result);
        // The pause follows every request, answered or not, so an echo that fails at once still
        // leaves a gap before the next one.
        QThread::msleep(Reachability_Poll_Ms);
        between_polls();
        if (test.Ping_Res == 1)
            ++replies;
        // The limit is checked only after a request ends, so a request begun at 4990 ms still gets
        // its full Echo_Timeout_Ms.
        if (replies >= Replies_Needed || start.elapsed() > Reachability_Limit_Ms)
            break;
    }
    // Only the last request decides: one earlier reply followed by a failed request at the time
    // limit gives false.
    test.Reached = test.Ping_Res == 1;
    return test;
}
