#include "device/Icmp_Echo.h"

#include <QStringList>

#include <cstring>
#include <vector>

// The IP Helper headers need the socket and Windows headers before them.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

namespace {

QString System_Error(const char* what, DWORD error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), qt_error_string(int(error)));
}

// The ICMP handle of the IP Helper API, closed when it goes.
class Icmp_Handle {
public:
    Icmp_Handle() : Handle(IcmpCreateFile()) {}
    ~Icmp_Handle()
    {
        if (Handle != INVALID_HANDLE_VALUE)
            IcmpCloseHandle(Handle);
    }
    Icmp_Handle(const Icmp_Handle&) = delete;
    Icmp_Handle& operator=(const Icmp_Handle&) = delete;
    HANDLE Handle;
};

// Statuses that mean the host did not answer rather than that the request could not be made.
bool Is_Unanswered(DWORD status)
{
    return status == IP_REQ_TIMED_OUT || status == IP_DEST_HOST_UNREACHABLE ||
           status == IP_DEST_PORT_UNREACHABLE || status == IP_DEST_PROT_UNREACHABLE ||
           status == IP_TTL_EXPIRED_TRANSIT;
}

bool Is_No_Route(DWORD status)
{
    return status == IP_DEST_NET_UNREACHABLE || status == IP_NO_RESOURCES ||
           status == ERROR_NETWORK_UNREACHABLE || status == ERROR_HOST_UNREACHABLE;
}

} // namespace

// The IP Helper API sends echo requests for any user, without administrator rights; the ways of
// the other systems (ping sockets, raw sockets, the ping program) do not apply here.
Echo_Result System_Echo_Client::Echo(const QString& host, const QByteArray& data, int timeout_ms)
{
    unsigned char octets[4];
    if (!Parse_IPv4(host, octets))
        return Echo_Result::Error(Echo_Cause::Not_An_Address, host);
    const QString dotted =
        QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
    IPAddr address = 0;
    std::memcpy(&address, octets, 4);

    const Icmp_Handle icmp;
    if (icmp.Handle == INVALID_HANDLE_VALUE)
        return Echo_Result::Error(System_Error("IcmpCreateFile", GetLastError()));
    // Room for one reply with its data and an ICMP error message, as the API asks.
    std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + size_t(data.size()) + 8 + 64);
    QByteArray request = data;
    const DWORD count = IcmpSendEcho2(icmp.Handle, nullptr, nullptr, nullptr, address,
                                      request.data(), WORD(request.size()), nullptr, reply.data(),
                                      DWORD(reply.size()), DWORD(timeout_ms));
    Used = Echo_Path::Automatic;
    if (count == 0) {
        const DWORD error = GetLastError();
        if (Is_Unanswered(error))
            return Echo_Result::No_Reply();
        if (Is_No_Route(error))
            return Echo_Result::Error(Echo_Cause::No_Route, dotted);
        return Echo_Result::Error(System_Error("IcmpSendEcho2", error));
    }
    const auto* answer = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    if (answer->Status != IP_SUCCESS) {
        if (Is_No_Route(answer->Status))
            return Echo_Result::Error(Echo_Cause::No_Route, dotted);
        return Echo_Result::No_Reply();
    }
    if (answer->Address != address || answer->DataSize != data.size() ||
        std::memcmp(answer->Data, data.constData(), size_t(data.size())) != 0)
        return Echo_Result::No_Reply();
    return Echo_Result::Reply(int(answer->DataSize));
}
