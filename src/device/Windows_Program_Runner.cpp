#include "device/Windows_Program_Runner.h"

#include "common/Os_File.h"
#include "device/Program_Kind.h"

#include <QDir>

#include <windows.h>

namespace {

// The command line of a program without parameters: its path in quotes (a path holds no quote).
std::wstring Command_Line(const QString& program)
{
    return (u'"' + QDir::toNativeSeparators(program) + u'"').toStdWString();
}

} // namespace

Windows_Program_Runner::~Windows_Program_Runner()
{
    // The program goes on running on its own.
    Close();
}

void Windows_Program_Runner::Close()
{
    if (Process)
        CloseHandle(Process);
    Process = nullptr;
}

bool Windows_Program_Runner::Start(const QString& program, Start_Failure* failure)
{
    Close();
    const Program_Launch launch =
        Plan_Launch(program, Kind_Of_Program(program), Windows_System, QString());
    std::wstring command = Command_Line(launch.Program);
    const std::wstring folder = QDir::toNativeSeparators(launch.Folder).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        const DWORD error = GetLastError();
        if (failure)
            *failure = {qt_error_string(int(error)), false};
        return false;
    }
    CloseHandle(started.hThread);
    Process = started.hProcess;
    Exit = {};
    return true;
}

bool Windows_Program_Runner::Is_Running()
{
    if (!Process)
        return false;
    if (WaitForSingleObject(Process, 0) == WAIT_TIMEOUT)
        return true;
    DWORD code = 0;
    GetExitCodeProcess(Process, &code);
    Exit = {false, int(code)};
    Close();
    return false;
}

void Windows_Program_Runner::Let_Go()
{
    // Windows keeps nothing of an ended program but the handle, which is closed once its end has
    // been seen, at the next start or when the runner goes.
}
