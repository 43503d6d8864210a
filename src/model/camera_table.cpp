/*
 * Turns a file's Make and Model texts into a maker, a model and an index into kRawCameras. A hash
 * index built from the table on first use tells which maker a text spells and which entry a maker
 * and model pair names. Recognise collects maker candidates from the Make, takes each one's name
 * off the front of the Model and looks up what remains; the first pair the table holds wins. A
 * Make without any candidate is only tidied, and its entry stays -1.
 */
#include "model/camera_table.h"

#include <QHash>
#include <QRegularExpression>
#include <cstring>
#include <vector>

namespace kfcamera {

namespace {

// Letters and digits only, lower case: "Phase One" and "PhaseOne" meet.
QString key(const QString& text) {
    QString k;
    k.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber()) k += c.toLower();
    return k;
}

// The maker ends at the first blank; an entry without one is taken whole. The length is counted in
// bytes, as fromUtf8 expects.
QString makerOf(const char* entry) {
    const char* blank = std::strchr(entry, ' ');
    return QString::fromUtf8(entry, blank ? int(blank - entry) : int(std::strlen(entry)));
}

struct Index {
    QHash<QString, QString> makerByKey;  // key -> table spelling
    // "maker key|model key" -> entry, for whole models and their " / " names.
    QHash<QString, int> entryByName;

    // An entry "X A / B" is filed under the models "A / B", "A" and "B", all with the same index.
    // Where two entries share a key the earlier one keeps it, so table order decides.
    Index() {
        for (int i = 0; i < kRawCameraCount; ++i) {
            const QString maker = makerOf(kRawCameras[i]);
            const QString makerKey = key(maker);
            if (!makerByKey.contains(makerKey)) makerByKey.insert(makerKey, maker);
            const QString model = QString::fromUtf8(kRawCameras[i]).mid(maker.size() + 1);
            QStringList names{model};
            if (model.contains(QLatin1String(" / "))) names += model.split(QStringLiteral(" / "));
            for (const QString& n : names) {
                const QString k = makerKey + QLatin1Char('|') + key(n);
                if (!entryByName.contains(k)) entryByName.insert(k, i);
            }
        }
    }

    int find(const QString& maker, const QString& model) const {
        if (maker.isEmpty() || model.isEmpty()) return -1;
        return entryByName.value(key(maker) + QLatin1Char('|') + key(model), -1);
    }
};

const Index& index() {
    static const Index i;
    return i;
}

// A maker outside the table: company suffixes dropped, a shouted name of
// more than three letters written as a name.
QString tidyMaker(const QString& make) {
    QString m = make.simplified();
    static const char* const suffixes[] = {" CORPORATION", " Corporation", " CORP.", " Corp.", " Co., Ltd.",
                                           " CO., LTD.",   " COMPANY",     " Company", " Imaging", " IMAGING",
                                           " Optical",     " OPTICAL",     " Camera", " AG",      " GmbH",
                                           " Inc.",        " INC."};
    // Suffixes can be stacked in any order, so passes repeat until one removes nothing: "Foo Corp.
    // AG" loses " AG" in the first pass and " Corp." in the second.
    bool changed = true;
    while (changed) {
        changed = false;
        for (const char* s : suffixes)
            if (m.endsWith(QLatin1String(s))) {
                m.chop(int(std::strlen(s)));
                m = m.trimmed();
                changed = true;
            }
    }
    if (m.size() > 3 && m == m.toUpper()) m = m.left(1) + m.mid(1).toLower();
    return m;
}

// The model without a leading maker name (the table's, or the Make's own
// words that named it).
QString stripMaker(const QString& model, const QStringList& prefixes) {
    QString md = model.simplified();
    // The character after the prefix must not be a letter or digit: "Canon EOS" loses "Canon",
    // "Canonet" stays whole. Only the first prefix that fits is removed.
    for (const QString& p : prefixes)
        if (!p.isEmpty() && md.size() > p.size() && md.startsWith(p, Qt::CaseInsensitive) &&
            !md.at(p.size()).isLetterOrNumber()) {
            md = md.mid(p.size()).trimmed();
            break;
        }
    return md;
}

}  // namespace

QString SCamera::name() const { return (maker + QLatin1Char(' ') + model).trimmed(); }

SCamera Recognise(const QString& make, const QString& model) {
    const Index& ix = index();
    const QStringList words = make.simplified().split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts);
    struct Candidate {
        QString maker, words;
    };
    std::vector<Candidate> candidates;
    // One word or a run of them spelling a table maker ("Phase One").
    for (int i = 0; i < words.size(); ++i) {
        QString run;
        // Runs of up to three words are tried from each start, shortest first, because a maker's
        // key has no blanks: "Phase" and "One" join to "phaseone".
        for (int j = i; j < words.size() && j < i + 3; ++j) {
            run += key(words.at(j));
            const auto it = ix.makerByKey.constFind(run);
            if (it != ix.makerByKey.constEnd()) candidates.push_back({it.value(), words.mid(i, j - i + 1).join(' ')});
        }
    }
    SCamera c;
    for (const Candidate& cand : candidates) {
        const QString md = stripMaker(model, {cand.maker, cand.words, make.simplified()});
        const int entry = ix.find(cand.maker, md);
        // The first candidate is kept as a fallback; a later one replaces it only when its model
        // is found in the table.
        if (entry >= 0 || c.maker.isEmpty()) {
            c.maker = cand.maker;
            c.model = md;
            c.entry = entry;
            if (entry >= 0) return c;
        }
    }
    if (!c.maker.isEmpty()) return c;
    c.maker = tidyMaker(make);
    c.model = stripMaker(model, {c.maker, make.simplified()});
    return c;
}

}  // namespace kfcamera
