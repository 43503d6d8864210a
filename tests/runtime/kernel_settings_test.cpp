// "kernel.ini": start counter and force-CPU flags over a series of starts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <cstdlib>
#include <vector>

#include "platform/user_paths.h"
#include "runtime/kernel_settings.h"
#include "runtime/opencl_manager.h"

namespace {

// Points HOME at a fresh folder for one test and restores it afterwards.
class KernelIni : public ::testing::Test {
protected:
    QTemporaryDir home;
    QByteArray oldHome;
    MP_KernelSettingsState saved;
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        saved = MP_KernelSettings();
        MP_KernelSettings() = MP_KernelSettingsState{};
    }
    void TearDown() override {
        qputenv("HOME", oldHome);
        MP_KernelSettings() = saved;
    }
    // One program start as the application frame runs it after OpenCL came
    // up; the "measurement" sets the flags it is given.
    bool start(const std::vector<int>& measured) {
        OpenCLManager* m = OpenCLManager::getInstance();
        if (m->readKernelIni()) return true;
        for (int i = 0; i < MP_FORCECPU_MEASURED_COUNT; ++i) MP_KernelSettings().forceCPU[i] = measured[i];
        m->writeKernelIni();
        return false;
    }
    // The file is read and written here as plain text, never through
    // QSettings: Qt's per-process copy of a settings file can outlive a
    // rewrite that keeps its size within the time stamp's granularity, and
    // the test rewrites the file within milliseconds.
    static QMap<QString, QString> storedValues() {
        QMap<QString, QString> values;
        QFile f(MP_KernelIniPath());
        if (!f.open(QIODevice::ReadOnly)) return values;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq > 0 && !line.startsWith('[')) values.insert(QString(line.left(eq)), QString(line.mid(eq + 1)));
        }
        return values;
    }
    static QVariant stored(const char* key) {
        const QMap<QString, QString> values = storedValues();
        return values.contains(key) ? QVariant(values.value(key)) : QVariant();
    }
    // Sets one key, keeping the others, as a user's editor would.
    static void store(const char* key, const QString& value) {
        QMap<QString, QString> values = storedValues();
        values.insert(key, value);
        QByteArray text = "[General]\n";
        for (auto it = values.cbegin(); it != values.cend(); ++it) text += (it.key() + '=' + it.value()).toUtf8() + '\n';
        QFile f(MP_KernelIniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    }
};

// A device or a pipe in the file's place, or a link to one or to nothing, is
// never written through nor read (a pipe would hang the start); the
// measurement's values stay in memory. A link the user made to a regular
// file of theirs is read and written through: the file it leads to holds
// the settings, the link stays.
TEST_F(KernelIni, ADeviceOrPipeInTheFilesPlaceIsLeftAloneAUsersLinkIsFollowed) {
    QDir().mkpath(home.path() + "/Keenframe standard");
    const QString victim = home.path() + "/victim.txt";
    const QString nothing = home.path() + "/nothing.ini";
    const std::vector<int> measured = {1, 0, 1, 0, 1, 0, 1, 1};
    for (const char* kind : {"link", "dangling", "device", "fifo"}) {
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("notes");
        }
        QFile::remove(MP_KernelIniPath());
        const QString k = kind;
        if (k == "link") ASSERT_TRUE(QFile::link(victim, MP_KernelIniPath()));
        else if (k == "dangling") ASSERT_TRUE(QFile::link(nothing, MP_KernelIniPath()));
        else if (k == "device") ASSERT_TRUE(QFile::link("/dev/null", MP_KernelIniPath()));
        else ASSERT_EQ(::mkfifo(QFile::encodeName(MP_KernelIniPath()).constData(), 0600), 0);
        MP_KernelSettings() = MP_KernelSettingsState{};
        if (k != "link") {
            EXPECT_FALSE(start(measured)) << kind;
            EXPECT_EQ(MP_KernelSettings().forceCPU[0], 1) << kind;
        } else {
            start(measured);
        }
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (k == "link") {
            EXPECT_NE(f.readAll(), QByteArray("notes")) << kind;
            EXPECT_EQ(QSettings(victim, QSettings::IniFormat).value(QStringLiteral("forceCPU_MP_loaded")).toInt(),
                      MP_KernelSettings().startCounter);
        } else {
            EXPECT_EQ(f.readAll(), QByteArray("notes")) << kind;
        }
        EXPECT_FALSE(QFileInfo(MP_KernelIniPath()).isFile() && !QFileInfo(MP_KernelIniPath()).isSymLink()) << kind;
        EXPECT_FALSE(QFileInfo::exists(nothing)) << kind;
    }
}

TEST_F(KernelIni, PathIsInThePerUserFolder) {
    EXPECT_EQ(MP_KernelIniPath(), home.path() + "/Keenframe standard/kernel.ini");
}

TEST_F(KernelIni, TwentyOneStartsMeasureOnFirstAndTwentyFirst) {
    const std::vector<int> first = {1, 0, 1, 0, 1, 0, 1, 1};
    const std::vector<int> second = {0, 1, 0, 1, 0, 1, 0, 0};
    std::vector<int> counters;
    std::vector<bool> read;
    for (int s = 1; s <= 21; ++s) {
        MP_KernelSettings() = MP_KernelSettingsState{};  // a new process
        read.push_back(start(s < 21 ? first : second));
        counters.push_back(stored("forceCPU_MP_loaded").toInt());
        EXPECT_EQ(MP_KernelSettings().startCounter, counters.back()) << "start " << s;
        if (s >= 2 && s <= 20) {
            for (int i = 0; i < MP_FORCECPU_MEASURED_COUNT; ++i)
                EXPECT_EQ(MP_KernelSettings().forceCPU[i], first[i]) << "start " << s << " flag " << i;
        }
    }
    std::vector<int> expectedCounters = {0};
    std::vector<bool> expectedRead = {false};
    for (int c = 1; c <= 19; ++c) {
        expectedCounters.push_back(c);
        expectedRead.push_back(true);
    }
    expectedCounters.push_back(0);
    expectedRead.push_back(false);
    EXPECT_EQ(counters, expectedCounters);
    EXPECT_EQ(read, expectedRead);

    // After the second measurement: fifteen keys, the new flags, merge-weight flags 0.
    const QMap<QString, QString> ini = storedValues();
    const QStringList keys = ini.keys();
    EXPECT_EQ(keys.size(), 15);
    for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) {
        const QString key = QString("forceCPU_") + MP_ForceCPUKernelNames[i];
        ASSERT_TRUE(keys.contains(key)) << key.toStdString();
        EXPECT_EQ(ini.value(key).toInt(), i < 8 ? second[i] : 0) << key.toStdString();
    }
    EXPECT_TRUE(keys.contains("forceCPU_MP_loaded"));
}

TEST_F(KernelIni, CounterEdgesAndMissingKeys) {
    OpenCLManager* m = OpenCLManager::getInstance();
    EXPECT_FALSE(m->readKernelIni());  // no file
    QDir().mkpath(kf::platform::userSettingsFolder());
    store("forceCPU_MP_calcPixelSharpen", "1");  // no counter key
    EXPECT_TRUE(m->readKernelIni());
    EXPECT_EQ(MP_KernelSettings().startCounter, 1);
    EXPECT_EQ(MP_GetForceCPUFlag("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(MP_GetForceCPUFlag("MP_calcPixelDeNoiseMedian"), 0);
    store("forceCPU_MP_loaded", "18");
    EXPECT_TRUE(m->readKernelIni());
    EXPECT_EQ(stored("forceCPU_MP_loaded").toInt(), 19);
    QFile f(MP_KernelIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_FALSE(m->readKernelIni());  // 19 + 1 reaches 20
    EXPECT_EQ(MP_KernelSettings().startCounter, 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);  // untouched until the following write
}


// Counters at or beyond the period, however large, mean "measure again" and
// never wrap; junk flags are not taken.
TEST_F(KernelIni, JunkCountersAndFlags) {
    OpenCLManager* m = OpenCLManager::getInstance();
    QDir().mkpath(kf::platform::userSettingsFolder());
    struct Case {
        const char* counter;
        bool taken;   // flags read (true) or a new measurement due (false)
        int stored;   // counter in the file afterwards
    } cases[] = {
        {"2147483647", false, 2147483647}, {"4294967295", false, -1}, {"20", false, 20},
        {"junk", true, 1},                 {"-5", true, 1},           {"0", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        QFile::remove(MP_KernelIniPath());
        store("forceCPU_MP_loaded", c.counter);
        store("forceCPU_MP_calcPixelDeNoiseMedian", "7");
        store("forceCPU_MP_calcPixelSharpen", "1");
        MP_KernelSettings() = MP_KernelSettingsState{};
        EXPECT_EQ(m->readKernelIni(), c.taken);
        if (c.taken) {
            EXPECT_EQ(MP_KernelSettings().startCounter, c.stored);
            EXPECT_EQ(stored("forceCPU_MP_loaded").toString(), QString::number(c.stored));
            EXPECT_EQ(MP_GetForceCPUFlag("MP_calcPixelDeNoiseMedian"), 0);
            EXPECT_EQ(MP_GetForceCPUFlag("MP_calcPixelSharpen"), 1);
        } else {
            EXPECT_EQ(MP_KernelSettings().startCounter, 0);
            EXPECT_EQ(stored("forceCPU_MP_loaded").toString(), QString(c.counter));  // untouched
        }
        EXPECT_GE(MP_KernelSettings().startCounter, 0);
    }
}

}  // namespace
