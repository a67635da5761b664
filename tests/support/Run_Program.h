#pragma once
// Runs a program of the build for real and keeps what it said, and reads a PDF back as text with
// pdftotext.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

struct Run_Result {
    int Exit = -1; // -1: it crashed or did not end within a minute
    QString Out;
    QString Err;
};

// Runs program with args in environment; in_child, when given, runs in the child before the
// program starts (to limit its resources).
inline Run_Result Run_Program(const QString& program, const QStringList& args,
                              const QProcessEnvironment& environment,
                              const std::function<void()>& in_child = {})
{
    Run_Result r;
    QProcess p;
    p.setProcessEnvironment(environment);
#ifdef _WIN32
    if (in_child)
        return r; // Windows starts programs without a child that could run it
#else
    if (in_child)
        p.setChildProcessModifier(in_child);
#endif
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return r;
    r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The text of the PDF file as pdftotext lays it out; what went wrong when it could not be read.
inline QString Pdf_Text(const QString& pdf)
{
    const Run_Result r = Run_Program(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                                     QProcessEnvironment::systemEnvironment());
    return r.Exit == 0 ? r.Out : QStringLiteral("pdftotext failed: ") + r.Err;
}
