#pragma once
// The reachability test of the update dialog: echo requests to the device's address until it has
// answered twice or the time is up.

#include "device/Icmp_Echo.h"

#include <QString>
#include <functional>
#include <optional>

inline constexpr int Echo_Timeout_Ms = 400;        // the wait for the answer to one request
inline constexpr int Reachability_Limit_Ms = 5000; // no request starts after this time
inline constexpr int Replies_Needed = 2;
inline constexpr int Reachability_Poll_Ms = 10;

// The outcome of one echo request as the test counts it (ping_res): 1 for a reply that carried
// data, 2 for anything else.
int Ping_Res_Of(const Echo_Result& reply);

struct Reachability {
    bool Reached = false; // the last request was answered with data
    int Ping_Res = 0;     // the last request's outcome (Ping_Res_Of); 0 when none came
    // The request that could not be made, which ended the test at once; Ping_Res then keeps the
    // outcome of the request before it.
    std::optional<Echo_Result> Error;
};

// Tests address with client: requests of Echo_Timeout_Ms, each carrying the address as its data,
// one after the other until Replies_Needed have been answered with data or more than
// Reachability_Limit_Ms have passed. attempt_starts runs before each request with its number
// from 1. Each request waits on a worker thread; meanwhile, and for a pause of
// Reachability_Poll_Ms after each request, between_polls runs every Reachability_Poll_Ms (the
// window keeps itself painted there).
Reachability Run_Reachability_Test(Echo_Client& client, const QString& address,
                                   const std::function<void(int attempt)>& attempt_starts,
                                   const std::function<void()>& between_polls);
