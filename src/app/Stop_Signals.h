#pragma once
// A desktop that ends the session (SIGTERM, SIGHUP), or Ctrl+C in a terminal (SIGINT), ends the
// program as its close box does, so that the settings are saved. The signals are caught from the
// start and kept until the program is ready to act on them.

#include <QObject>
#include <functional>

// Catches the stop signals from now on; each is kept until On_Stop_Signals acts on it.
void Catch_Stop_Signals();

// Calls stop, in the event loop of context, once for the stop signals caught so far and once for
// each that arrives later (several at once count once).
void On_Stop_Signals(QObject& context, std::function<void()> stop);
