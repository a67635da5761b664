#pragma once
// The program's edges to the user and the outside world, in one bundle: the message boxes, the
// ICMP echo client, the runner of the external updater, the version service, the desktop's
// link opener, its file dialogs and the clock that the waits of the update go by. main builds the
// real ones, each test's fixture its stand-ins; the windows take the bundle by reference at
// construction and use what they need. Every edge is always there.

class Clock;
class Echo_Client;
class File_Chooser;
class Message_Box;
class Program_Runner;
class Url_Opener;
class Version_Source;

struct Edges {
    Message_Box& Messages;
    Echo_Client& Echo;
    Program_Runner& Runner;
    Version_Source& Version;
    Url_Opener& Urls;
    File_Chooser& Chooser;
    Clock& Time;
};
