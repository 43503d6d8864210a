// Usage statistics: 75 counters of what the user did (sums) and three
// records (largest image, most files in one series, longest post-processing
// run). They live in "statistic.ini" in the per-user folder, which every
// count rewrites at once, and are shown as a German HTML report.
#pragma once

#include <QList>
#include <QMutex>
#include <QPair>
#include <QVariant>
#include <QString>
#include <array>

class HDRStatistic {
public:
    static constexpr int kCounterCount = 75;

    // folder: the per-user folder, ending in "/"; the file is folder +
    // "statistic.ini". Loads the counters, then writes the file once.
    explicit HDRStatistic(QString folder);
    virtual ~HDRStatistic();

    // Adds the value to the sum counter of that key, or raises the maximum
    // counter to it; then writes the file, also for a name that is no key.
    // Safe to call from any thread.
    void count(QString name, int value);
    void load();
    void save();
    // Rebuilds the report; the reference stays valid until the next call.
    const QString& reportHtml();

    // The counter of a key (0 for a name that is no key).
    int value(const QString& name) const;
    QString filePath() const { return m_strFolder + QStringLiteral("statistic.ini"); }

    // The keys in file order and whether a key keeps the largest value.
    static const std::array<const char*, kCounterCount>& Keys();
    static bool IsMaximumCounter(int index);

    // The program's one statistics object; counting sites test it for null
    // first. The main window creates it with the user folder, counts the
    // program start and sets it here.
    static HDRStatistic* Program();
    static void SetProgram(HDRStatistic* statistic);

private:
    void saveLocked();
    int indexOf(const QString& name) const;

    QString m_strFolder;
    QString m_strReport;
    std::array<int, kCounterCount> m_iCounters{};
    // Keys of the file that are not counters, kept as loaded.
    QList<QPair<QString, QVariant>> m_Foreign;
    mutable QMutex m_Mutex;
};
