#pragma once
// One ICMP echo request to an IPv4 address, with one result: a reply with data, no reply within
// the time-out, or an error (an address that cannot be used, a failure of the system) with its
// cause.

#include <QByteArray>
#include <QString>
#include <atomic>

// Why a request could not be made.
enum class Echo_Cause {
    None,
    Not_An_Address,  // the text is no dotted IPv4 address; the detail is the text
    Not_Permitted,   // the system refuses this user ICMP echo requests
    No_Ping_Program, // sockets refused and no ping program to fall back on
    No_Route,        // no route leads to the host; the detail is the address
    System,          // anything else; the detail holds the system's words
};

struct Echo_Result {
    enum class Kind { Reply, No_Reply, Error };
    Kind Outcome = Kind::Error;
    int Data_Bytes = 0; // data carried by the reply
    Echo_Cause Cause = Echo_Cause::None;
    QString Problem; // what went wrong, for an error: the address or the system's words

    static Echo_Result Reply(int bytes) { return {Kind::Reply, bytes, Echo_Cause::None, {}}; }
    static Echo_Result No_Reply() { return {Kind::No_Reply, 0, Echo_Cause::None, {}}; }
    static Echo_Result Error(Echo_Cause cause, const QString& problem)
    {
        return {Kind::Error, 0, cause, problem};
    }
    static Echo_Result Error(const QString& problem) { return Error(Echo_Cause::System, problem); }
};

class Echo_Client {
public:
    virtual ~Echo_Client() = default;
    // Sends one echo request with sequence number 0 carrying data to host (a dotted IPv4
    // address) and waits up to timeout_ms for its reply. Blocks; may be called from a worker
    // thread, one call at a time.
    virtual Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) = 0;
};

// The ways the system client can send a request, tried in this order.
enum class Echo_Path {
    Automatic,       // the first of the three below that the system allows
    Datagram_Socket, // unprivileged ping socket (net.ipv4.ping_group_range)
    Raw_Socket,      // needs CAP_NET_RAW
    Ping_Program,    // the system's ping, which carries its own privilege
};

class System_Echo_Client : public Echo_Client {
public:
    explicit System_Echo_Client(Echo_Path path = Echo_Path::Automatic) : Path(path) {}
    Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) override;

    // The path that served the last request.
    Echo_Path Last_Path() const { return Used.load(); }

private:
    Echo_Path Path;
    std::atomic<Echo_Path> Used{Echo_Path::Automatic};
};

// Parses a dotted IPv4 address the way every address of the program is read, into the four
// octets; false when it is not one.
bool Parse_IPv4(const QString& host, unsigned char (&octets)[4]);
