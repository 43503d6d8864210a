// Starting the OpenCL check program, which decides at program start whether
// OpenCL may be tried. It runs as a separate process so that a crashing or
// hanging driver cannot take the program down.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// File name of the check program; it is installed next to the program.
constexpr const char* MP_OPENCL_CHECK_PROGRAM = "kf_clcheck";

// Absolute path of the check program next to the running executable.
QString MP_OpenCLCheckProgramPath();

// Runs the check program and returns true only when it exited normally with
// code 0 within the timeout. The path must be absolute (no search path is
// consulted); a program that does not finish in time is killed. When output
// is given it receives what the program printed.
bool MP_RunOpenCLCheck(const QString& absoluteProgramPath, int timeoutMs = 15000,
                       const QStringList& arguments = {},
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                       QString* output = nullptr);

// The same check, answered with the program's exit code: -2 when the path is
// not an absolute executable file, the program could not be started or did
// not finish in time, -1 when it crashed.
int MP_RunOpenCLCheckCode(const QString& absoluteProgramPath, int timeoutMs = 15000,
                          const QStringList& arguments = {},
                          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                          QString* output = nullptr);
