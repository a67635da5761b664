/*
 * Makes one ICMP echo request on POSIX systems, by a ping socket, a raw socket or the system's
 * ping program. Echo parses the address and rebuilds its dotted text. It tries the allowed ways in
 * that order and records the one used in Used. An open socket goes to Socket_Echo, which builds
 * the request with Echo_Request and Icmp_Checksum, sends it and polls until a matching reply
 * arrives or the deadline passes. Program_Echo runs ping through Run_To_End and maps its exit
 * status and output to a result. Failures of send, poll and receive are sorted into no reply, no
 * route or a system error.
 */
#include "device/Icmp_Echo.h"

#include "common/Text_Utils.h"
#include "device/Posix_Program_Runner.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// ICMP type codes; the 8-byte header holds type, code, checksum, identifier and sequence number.
constexpr std::uint8_t Icmp_Echo_Reply = 0;
constexpr std::uint8_t Icmp_Echo_Request = 8;
constexpr int Icmp_Header_Size = 8;

// Extra time the ping program gets beyond the time-out to start and end.
constexpr int Ping_Program_Grace_Ms = 2000;

// Closes the descriptor when it goes out of scope; copying is deleted so a descriptor is closed
// only once, and a failed socket call (-1) closes nothing.
class Socket_Handle {
public:
    explicit Socket_Handle(int fd) : Fd(fd) {}
    ~Socket_Handle()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    Socket_Handle(const Socket_Handle&) = delete;
    Socket_Handle& operator=(const Socket_Handle&) = delete;
    int Fd;
};

// Prefixes the system's text for errno with the step that failed, e.g. "send: Network is down".
QString System_Error(const char* what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(error)));
}

// Internet checksum: sums the bytes as big-endian 16-bit words, pads an odd last byte as a high
// byte, folds the carries back in and takes the ones' complement. For the header bytes 08 00 00 00
// alone the sum is 0x0800 and the checksum 0xF7FF.
std::uint16_t Icmp_Checksum(const QByteArray& packet)
{
    std::uint32_t sum = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(packet.constData());
    qsizetype n = packet.size();
    for (qsizetype k = 0; k + 1 < n; k += 2)
        sum += static_cast<std::uint32_t>(p[k] << 8 | p[k + 1]);
    if (n % 2)
        sum += static_cast<std::uint32_t>(p[n - 1] << 8);
    // Folding repeats until no carry is left, e.g. 0x1FFFE becomes 0xFFFE + 0x1 = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

QByteArray Echo_Request(std::uint16_t id, const QByteArray& data)
{
    // The header starts zeroed, so the code, checksum and sequence bytes are 0; the checksum must
    // be computed while its own field is still 0.
    QByteArray packet(Icmp_Header_Size, '\0');
    packet[0] = static_cast<char>(Icmp_Echo_Request);
    packet[4] = static_cast<char>(id >> 8);
    packet[5] = static_cast<char>(id & 0xFF);
    // Sequence number 0 (bytes 6 and 7) for every request.
    packet += data;
    // The checksum covers header and data and is stored big-endian in bytes 2 and 3.
    const std::uint16_t sum = Icmp_Checksum(packet);
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xFF);
    return packet;
}

// Errors that mean the host did not answer rather than that the request could not be made.
bool Is_Unanswered(int error)
{
    return error == EHOSTUNREACH || error == EHOSTDOWN;
}

// Sends the request on an open ICMP socket and waits for the matching echo reply. Raw sockets
// deliver the IP header and every ICMP packet of the host, so the identifier is checked there;
// ping sockets deliver only the replies to this socket.
Echo_Result Socket_Echo(int fd, bool raw, const in_addr& address, const QString& dotted,
                        const QByteArray& data, int timeout_ms)
{
    // Seeded from the process id and advanced for each request, wrapping at 65536, so successive
    // requests carry different identifiers; only the raw-socket path compares it.
    static std::atomic<std::uint16_t> next_id{static_cast<std::uint16_t>(::getpid())};
    const std::uint16_t id = next_id.fetch_add(1);
    const QByteArray packet = Echo_Request(id, data);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    if (::sendto(fd, packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        const int error = errno;
        if (Is_Unanswered(error))
            return Echo_Result::No_Reply();
        if (error == ENETUNREACH)
            return Echo_Result::Error(Echo_Cause::No_Route, dotted);
        return Echo_Result::Error(System_Error("send", error));
    }

    // The deadline is fixed once, and each poll waits only for the time left. With a 1000 ms
    // time-out and an unrelated packet at 300 ms, the next poll waits about 700 ms rather than
    // starting over.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    unsigned char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Echo_Result::No_Reply();
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        // An interrupted poll is retried with the time that is still left.
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return Echo_Result::Error(System_Error("poll", errno));
        }
        if (ready == 0)
            return Echo_Result::No_Reply();
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0,
                                       reinterpret_cast<sockaddr*>(&from), &from_size);
        if (got < 0) {
            const int error = errno;
            // EAGAIN after a readable poll means nothing could be read after all, so the loop
            // waits again.
            if (error == EINTR || error == EAGAIN)
                continue;
            if (Is_Unanswered(error))
                return Echo_Result::No_Reply();
            return Echo_Result::Error(System_Error("receive", error));
        }
        // Packets from any other host are skipped.
        if (from.sin_addr.s_addr != address.s_addr)
            continue;
        size_t start = 0;
        // A raw socket delivers the IP header first; the low four bits of its first byte give its
        // length in 32-bit words, so 0x45 means 5 * 4 = 20 bytes. Fewer than 20 bytes cannot hold
        // an IP header.
        if (raw) {
            if (got < 20)
                continue;
            start = static_cast<size_t>(buffer[0] & 0x0F) * 4;
        }
        if (static_cast<size_t>(got) < start + Icmp_Header_Size)
            continue;
        const unsigned char* icmp = buffer + start;
        const size_t payload = static_cast<size_t>(got) - start - Icmp_Header_Size;
        // Only an echo reply with code 0 and sequence number 0, the sequence number every request
        // carries, counts.
        if (icmp[0] != Icmp_Echo_Reply || icmp[1] != 0 || icmp[6] != 0 || icmp[7] != 0)
            continue;
        if (raw && (icmp[4] != (id >> 8) || icmp[5] != (id & 0xFF)))
            continue;
        // The reply's data must equal the sent data in length and in every byte; any other reply
        // is skipped and the wait goes on.
        if (payload != static_cast<size_t>(data.size()) ||
            std::memcmp(icmp + Icmp_Header_Size, data.constData(), payload) != 0)
            continue;
        return Echo_Result::Reply(static_cast<int>(payload));
    }
}

// These errors let the automatic choice fall through to the next way. Socket_Refused classes only
// EACCES and EPERM as Not_Permitted, so EPROTONOSUPPORT on a fixed path is reported as a system
// error.
bool Is_Not_Permitted(int error)
{
    return error == EACCES || error == EPERM || error == EPROTONOSUPPORT;
}

// A socket the system would not open.
Echo_Result Socket_Refused(const char* what, int error)
{
    return Echo_Result::Error(error == EACCES || error == EPERM ? Echo_Cause::Not_Permitted
                                                                : Echo_Cause::System,
                              System_Error(what, error));
}

// The search path comes first, then the fixed locations in turn; an empty result means no ping
// program was found.
QString Find_Ping_Program()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (!found.isEmpty())
        return found;
    for (const char* path : {"/usr/bin/ping", "/bin/ping", "/usr/sbin/ping", "/sbin/ping"})
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    return {};
}

// The cause told by the words of a ping program that could not send its request.
Echo_Result Ping_Program_Error(const QString& output, const QString& dotted)
{
    // The matched texts are the C-locale words, which the LC_ALL=C environment of Program_Echo
    // ensures.
    if (output.contains(QLatin1String("Network is unreachable")))
        return Echo_Result::Error(Echo_Cause::No_Route, dotted);
    if (output.contains(QLatin1String("socket: Operation not permitted")) ||
        output.contains(QLatin1String("socket: Permission denied")))
        return Echo_Result::Error(Echo_Cause::Not_Permitted, output);
    // Any other output becomes a system error carrying the whole trimmed text.
    return Echo_Result::Error(output);
}

// The system's ping: exit status 0 when a reply came, 1 when none came, anything else an error.
// It speaks in the C locale, so that its words can be read.
Echo_Result Program_Echo(const QString& dotted, const QByteArray& data, int timeout_ms)
{
    const QString program = Find_Ping_Program();
    if (program.isEmpty())
        return Echo_Result::Error(Echo_Cause::No_Ping_Program, {});
    // One quiet numeric request (-n -q -c 1), a wait of -W seconds written with three decimals
    // (1500 ms gives "1.500") and a data size of -s bytes. The process gets the time-out plus the
    // grace time before Run_To_End gives up.
    const Program_Output ping = Run_To_End(
        program,
        {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("1"),
         QStringLiteral("-W"), QString::number(timeout_ms / 1000.0, 'f', 3), QStringLiteral("-s"),
         QString::number(data.size()), dotted},
        {QStringLiteral("LC_ALL=C")}, timeout_ms + Ping_Program_Grace_Ms);
    if (!ping.Started)
        return Echo_Result::Error(QStringLiteral("%1: %2").arg(program, ping.Error));
    // A ping that overran even the grace time is counted as no reply.
    if (ping.Timed_Out)
        return Echo_Result::No_Reply();
    if (ping.Exit.Signalled)
        return Echo_Result::Error(QStringLiteral("%1 ended abnormally").arg(program));
    switch (ping.Exit.Code) {
    case 0:
        // ping's output is not read for a reply, so the reported size is that of the data given.
        return Echo_Result::Reply(static_cast<int>(data.size()));
    case 1:
        return Echo_Result::No_Reply();
    default:
        return Ping_Program_Error(Trim_Text(QString::fromLocal8Bit(ping.Output)), dotted);
    }
}

} // namespace

// Parse_IPv4 accepts the address, and inet_ntop rewrites it from the four octets. Results
// therefore carry the address in inet_ntop's form, whatever the typed text looked like.
Echo_Result System_Echo_Client::Echo(const QString& host, const QByteArray& data, int timeout_ms)
{
    unsigned char octets[4];
    if (!Parse_IPv4(host, octets))
        return Echo_Result::Error(Echo_Cause::Not_An_Address, host);
    in_addr address{};
    // s_addr is in network byte order, so the octets are copied in reading order.
    std::memcpy(&address.s_addr, octets, 4);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    const QString dotted = QString::fromLatin1(text);
    const bool automatic = Path == Echo_Path::Automatic;

    // Used is set as soon as a socket opens, so Last_Path names that way even when the exchange
    // then fails. With a fixed path any refusal is returned; with Automatic only the permission
    // errors of Is_Not_Permitted move on to the next way.
    if (automatic || Path == Echo_Path::Datagram_Socket) {
        Socket_Handle s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
        if (s.Fd >= 0) {
            Used = Echo_Path::Datagram_Socket;
            return Socket_Echo(s.Fd, false, address, dotted, data, timeout_ms);
        }
        // errno is still that of the failed socket call, since the handle holding -1 closes
        // nothing.
        if (!automatic || !Is_Not_Permitted(errno))
            return Socket_Refused("ping socket", errno);
    }
    if (automatic || Path == Echo_Path::Raw_Socket) {
        Socket_Handle s(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
        if (s.Fd >= 0) {
            Used = Echo_Path::Raw_Socket;
            return Socket_Echo(s.Fd, true, address, dotted, data, timeout_ms);
        }
        if (!automatic || !Is_Not_Permitted(errno))
            return Socket_Refused("raw socket", errno);
    }
    // Reached when Path is Ping_Program, or in automatic mode after both sockets were refused with
    // permission errors.
    Used = Echo_Path::Ping_Program;
    return Program_Echo(dotted, data, timeout_ms);
}
