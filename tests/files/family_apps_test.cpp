// Discovery of the family applications: ordering, the pair this program
// registers for itself, the executable check and the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

#include "files/family_apps.h"

namespace {

// One registration as add() writes it. The name serves twice, as Display_Name and as the file name
// of the program below apps(), so a name with path parts in it points the checked path elsewhere.
// With executable false no program is made, and a test can then create one itself in another form.
struct SRegistration {
    const char* file;
    const char* name;
    int family;
    int version;
    bool executable;  // the program file exists
};

// A family folder with registration files and, where asked, executables in
// "<root>/apps/<name>".
class FamilyFolder {
public:
    FamilyFolder() {
        EXPECT_TRUE(m_root.isValid());
        QDir().mkpath(folder());
        QDir().mkpath(apps());
    }
    QString folder() const { return m_root.path() + QStringLiteral("/Lumora Series"); }
    QString apps() const { return m_root.path() + QStringLiteral("/apps"); }

    // Path is apps() in every registration; Application follows the name unless a test passes
    // another program, which is how the two are made to disagree. The file is flushed and closed
    // when f leaves scope, so it is complete before a test loads the folder.
    void add(const SRegistration& r, const QString& application = QString()) {
        const QString name = QString::fromUtf8(r.name);
        if (r.executable) makeProgram(apps() + QLatin1Char('/') + name);
        QFile f(folder() + QLatin1Char('/') + QLatin1String(r.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[General]\nApplication=%1\nPath=%2\nDisplay_Name=%3\nVersion_Family=%4\n"
                               "Version_Version=%5\nVersion_Major=1\n")
                    .arg(application.isEmpty() ? apps() + QLatin1Char('/') + name : application, apps(), name)
                    .arg(r.family)
                    .arg(r.version)
                    .toUtf8());
    }
    static void makeProgram(const QString& path) {
        QFile p(path);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("#!/bin/sh\nexit 0\n");
        p.close();
        // A newly created file has no execute permission; without this step the program would
        // count as missing.
        p.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QTemporaryDir m_root;
};

// Returns what run() prints to standard output by pointing descriptor 1 at a temporary file. The
// first flush keeps text buffered earlier out of that file; the second pushes the text of run()
// into it before descriptor 1 is put back, or it would land on the real output instead.
QString captured(const std::function<void()>& run) {
    std::fflush(stdout);
    char path[] = "/tmp/kf_family_logXXXXXX";
    const int fd = mkstemp(path);
    const int saved = dup(1);
    dup2(fd, 1);
    run();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(fd);
    QFile f(QString::fromLocal8Bit(path));
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    QFile::remove(QString::fromLocal8Bit(path));
    return text;
}

}  // namespace

// Family 11 version 2 is this program's own pair, so a.ini drops out although its program exists.
// f.ini is written before e.ini to show that the file name decides between equals, not the order
// of creation.
TEST(FamilyApplications, OrderedByFamilyThenVersionDownwardsWithoutThisProgram) {
    FamilyFolder dir;
    dir.add({"a.ini", "Lumora Eleven Two", 11, 2, true});
    dir.add({"b.ini", "Lumora Eleven Three", 11, 3, true});
    dir.add({"c.ini", "Lumora Twelve", 12, 0, true});
    dir.add({"d.ini", "Lumora Ten", 10, 4, true});
    // Two of the same family and version keep the order of their file names.
    dir.add({"f.ini", "Lumora Ten B", 10, 4, true});
    dir.add({"e.ini", "Lumora Ten A", 10, 4, true});
    const kffiles::SFamilyApplications found = kffiles::LoadFamilyApplications(dir.folder());
    EXPECT_EQ(found.names, (QStringList{"Lumora Ten", "Lumora Ten A", "Lumora Ten B", "Lumora Eleven Three",
                                        "Lumora Twelve"}));
    ASSERT_EQ(found.executables.size(), found.names.size());
    // The two lists run in parallel: the program at an index belongs to the name at the same
    // index.
    EXPECT_EQ(found.executables.at(0), dir.apps() + QStringLiteral("/Lumora Ten"));
}

TEST(FamilyApplications, EntriesThatAreNeverListed) {
    FamilyFolder dir;
    // Its Application names an existing program, but the checked file is missing.
    FamilyFolder::makeProgram(dir.apps() + QStringLiteral("/elsewhere"));
    dir.add({"a.ini", "No Program", 10, 1, false}, dir.apps() + QStringLiteral("/elsewhere"));
    dir.add({"b.ini", "Version Five", 10, 5, true});
    dir.add({"c.ini", "Negative", -1, 0, true});
    // The name resolves to apps/Escaping, which the next line creates as a real executable. The
    // entry must therefore be dropped for its name, not for a missing program.
    dir.add({"d.ini", "../apps/Escaping", 10, 0, false});
    FamilyFolder::makeProgram(dir.apps() + QStringLiteral("/Escaping"));
    // The one entry that passes. It shares family 10 and version 0 with d.ini and f.ini, so their
    // numbers cannot be what excludes them.
    dir.add({"e.ini", "Listed", 10, 0, true});
    // A file that is not executable counts as missing.
    QFile plain(dir.apps() + QStringLiteral("/Plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    dir.add({"f.ini", "Plain", 10, 0, false});
    const kffiles::SFamilyApplications found = kffiles::LoadFamilyApplications(dir.folder());
    EXPECT_EQ(found.names, QStringList{"Listed"});
}

TEST(FamilyApplications, TheStartedProgramIsTheCheckedOne) {
    FamilyFolder dir;
    // The registration's Application names another program than the one
    // whose existence is checked: the checked one is kept.
    FamilyFolder::makeProgram(dir.apps() + QStringLiteral("/other"));
    dir.add({"a.ini", "Lumora", 10, 0, true}, dir.apps() + QStringLiteral("/other"));
    // The ending ".exe" is accepted as well.
    FamilyFolder::makeProgram(dir.apps() + QStringLiteral("/Windowsy.exe"));
    // No program is made under the bare name, so the file with the ending is the one found; the
    // listed name stays without it.
    dir.add({"b.ini", "Windowsy", 10, 0, false});
    const kffiles::SFamilyApplications found = kffiles::LoadFamilyApplications(dir.folder());
    EXPECT_EQ(found.names, (QStringList{"Lumora", "Windowsy"}));
    EXPECT_EQ(found.executables,
              (QStringList{dir.apps() + QStringLiteral("/Lumora"), dir.apps() + QStringLiteral("/Windowsy.exe")}));
}

TEST(FamilyApplications, LogAndAMissingFolder) {
    FamilyFolder dir;
    dir.add({"a.ini", "Lumora Ten", 10, 4, true});
    const QString rule(61, QLatin1Char('_'));
    const QString listed = captured([&] { kffiles::LoadFamilyApplications(dir.folder()); });
    EXPECT_EQ(listed, rule + QStringLiteral("\nLooking for installed Lumora products\nLumora Ten\n") + rule +
                          QStringLiteral("\n"));
    kffiles::SFamilyApplications none;
    // A folder that does not exist gives two empty lists, and the heading is still printed between
    // its two rules.
    const QString empty = captured([&] { none = kffiles::LoadFamilyApplications(dir.folder() + QStringLiteral("x")); });
    EXPECT_TRUE(none.names.isEmpty());
    EXPECT_TRUE(none.executables.isEmpty());
    EXPECT_EQ(empty, rule + QStringLiteral("\nLooking for installed Lumora products\n") + rule + QStringLiteral("\n"));
    EXPECT_EQ(kffiles::FamilyFolder(QStringLiteral("/home/u")), QStringLiteral("/home/u/Lumora Series"));
}
