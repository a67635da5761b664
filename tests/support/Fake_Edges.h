#pragma once
// Every edge of the program with a stand-in, and the bundle of them that the windows take: boxes
// go to a recorder, echo requests find no device, the updater only records that it was started,
// version checks wait for the test's answer, links are recorded, file dialogs answer from a
// script, time moves only when the test moves it. A test that needs another stand-in for one edge
// builds its own Edges with it and these for the rest.

#include "Fakes.h"
#include "Message_Recorder.h"
#include "state/Edges.h"

struct Fake_Edges {
    Message_Recorder Messages;
    Fake_Echo Echo;
    Fake_Runner Runner;
    Fake_Version Version;
    Url_Recorder Urls;
    Chooser_Script Chooser;
    Fake_Clock Clock;
    Edges Edge{Messages, Echo, Runner, Version, Urls, Chooser, Clock};
};
