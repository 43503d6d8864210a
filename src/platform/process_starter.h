// Starting other programs. Everything the program starts goes through the
// installed starter, so that tests record the calls instead of running tools.
#pragma once
#include <QString>
#include <QStringList>

namespace kf::platform {

class IProcessStarter {
public:
    virtual ~IProcessStarter() = default;
    // Absolute path of a program found on the search path; empty when absent.
    virtual QString findProgram(const QString& name) const = 0;
    // Runs the program to its end (at most timeoutMs); its exit code, or -2
    // when it could not be started or did not finish in time.
    virtual int execute(const QString& program, const QStringList& arguments, int timeoutMs) = 0;
    // Starts the program detached from this one; false when it could not be
    // started. The default starts it for real.
    virtual bool startDetached(const QString& program, const QStringList& arguments);
};

// The installed starter (the system's when none is installed).
IProcessStarter& ProcessStarter();
// Installs a starter (not owned); null restores the system's.
void SetProcessStarter(IProcessStarter* starter);

}  // namespace kf::platform
