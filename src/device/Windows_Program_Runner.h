#pragma once
// The updater runner on Windows: CreateProcess, with the process's handle kept to ask whether it
// still runs and how it ended. (QProcess does not serve: it ends its program when it is destroyed,
// and the updater must outlive the configurator.)

#include "device/Program_Runner.h"

#include <vector>

class Windows_Program_Runner : public Program_Runner {
public:
    Windows_Program_Runner() = default;
    ~Windows_Program_Runner() override;
    Windows_Program_Runner(const Windows_Program_Runner&) = delete;
    Windows_Program_Runner& operator=(const Windows_Program_Runner&) = delete;

    bool Start(const QString& program, Start_Failure* failure = nullptr) override;
    bool Is_Running() override;
    Program_Exit Last_Exit() const override { return Exit; }
    void Let_Go() override;

private:
    void Close();

    void* Process = nullptr; // the handle of the program started last, until its end is seen
    Program_Exit Exit;
};
