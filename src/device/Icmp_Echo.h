#pragma once
// One ICMP echo request to an IPv4 address, with one result: a reply with data, no reply within
// the time-out, or an error (an address that cannot be used, a failure of the system).

#include <QByteArray>
#include <QString>
#include <atomic>

struct Echo_Result {
    enum class Kind { Reply, No_Reply, Error };
    Kind Outcome = Kind::Error;
    int Data_Bytes = 0; // data carried by the reply
    QString Problem;    // what went wrong, for an error

    static Echo_Result Reply(int bytes) { return {Kind::Reply, bytes, {}}; }
    static Echo_Result No_Reply() { return {Kind::No_Reply, 0, {}}; }
    static Echo_Result Error(const QString& problem) { return {Kind::Error, 0, problem}; }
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
