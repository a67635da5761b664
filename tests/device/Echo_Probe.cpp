// Sends one echo request with the system client and prints which path served it, the outcome
// ("reply N", "no reply" or "error: ...") and, for an error, the message the update dialog shows
// for it. Used by the tests to run the client as another user.

#include "device/Icmp_Echo.h"
#include "device/Update_Messages.h"

#include <cstdio>

namespace {

const char* Path_Name(Echo_Path path)
{
    switch (path) {
    case Echo_Path::Automatic:
        return "automatic";
    case Echo_Path::Datagram_Socket:
        return "ping socket";
    case Echo_Path::Raw_Socket:
        return "raw socket";
    case Echo_Path::Ping_Program:
        return "ping program";
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: Echo_Probe IPV4-ADDRESS\n");
        return 2;
    }
    System_Echo_Client client;
    const QString host = QString::fromLocal8Bit(argv[1]);
    const Echo_Result r = client.Echo(host, host.toLatin1(), 400);
    QString outcome;
    switch (r.Outcome) {
    case Echo_Result::Kind::Reply:
        outcome = QStringLiteral("reply %1").arg(r.Data_Bytes);
        break;
    case Echo_Result::Kind::No_Reply:
        outcome = QStringLiteral("no reply");
        break;
    case Echo_Result::Kind::Error: {
        Text_Table texts;
        texts.Fill_Default_Texts();
        outcome = QStringLiteral("error: ") + r.Problem + u'\n' + Echo_Failure_Message(texts, r);
        break;
    }
    }
    std::printf("%s\n%s\n", Path_Name(client.Last_Path()), qPrintable(outcome));
    return 0;
}
