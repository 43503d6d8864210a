/*
 * Turns command names into key sequences by looking them up in an INI file, and remembers what it
 * handed out. SetCategory picks the section for the lookups that follow; until it has been given a
 * non-empty name, they find nothing. CreateShortcut goes through GetKeySequence, which reads the
 * value, resolves it as a standard key, a Qt key or plain text, and passes the result to
 * RecordShortcut. The two query methods read only these records, so a command not yet looked up
 * counts as having no shortcuts.
 */
#include "gui/shortcut_manager.h"

#include <QSettings>
#include <QShortcut>
#include <QWidget>

namespace {
// The standard keys in the order of their numbering (HelpContents = 1).
const char* const kStandardKeys[] = {
    "HelpContents", "WhatsThis", "Open", "Close", "Save", "New", "Delete", "Cut", "Copy", "Paste", "Undo", "Redo",
    "Back", "Forward", "Refresh", "ZoomIn", "ZoomOut", "Print", "AddTab", "NextChild", "PreviousChild", "Find",
    "FindNext", "FindPrevious", "Replace", "SelectAll", "Bold", "Italic", "Underline", "MoveToNextChar",
    "MoveToPreviousChar", "MoveToNextWord", "MoveToPreviousWord", "MoveToNextLine", "MoveToPreviousLine",
    "MoveToNextPage", "MoveToPreviousPage", "MoveToStartOfLine", "MoveToEndOfLine", "MoveToStartOfBlock",
    "MoveToEndOfBlock", "MoveToStartOfDocument", "MoveToEndOfDocument", "SelectNextChar", "SelectPreviousChar",
    "SelectNextWord", "SelectPreviousWord", "SelectNextLine", "SelectPreviousLine", "SelectNextPage",
    "SelectPreviousPage", "SelectStartOfLine", "SelectEndOfLine", "SelectStartOfBlock", "SelectEndOfBlock",
    "SelectStartOfDocument", "SelectEndOfDocument", "DeleteStartOfWord", "DeleteEndOfWord", "DeleteEndOfLine",
    "InsertParagraphSeparator", "InsertLineSeparator", "SaveAs", "Preferences", "Quit"};

// Only these eight names work after the "Qt::" prefix; other keys are written as plain key text,
// such as F5.
const struct {
    const char* name;
    int code;
} kQtKeys[] = {{"Key_Left", Qt::Key_Left},   {"Key_Right", Qt::Key_Right}, {"Key_Up", Qt::Key_Up},
               {"Key_Down", Qt::Key_Down},   {"Key_Plus", Qt::Key_Plus},   {"Key_Minus", Qt::Key_Minus},
               {"Key_Space", Qt::Key_Space}, {"Key_Enter", Qt::Key_Enter}};
}  // namespace

CShortcutManager::CShortcutManager(const QString& path)
    : m_pSettings(std::make_unique<kf::platform::CBoundedSettings>(path)) {}

CShortcutManager::~CShortcutManager() { Clear(); }

void CShortcutManager::SetCategory(const QString& category) { m_sCategory = category; }

// Counts through the table from 1, so a name's position is the numeric value of its
// QKeySequence::StandardKey: "Open" is third and gives 3. Inserting or reordering names would
// shift the values after them. An unknown name gives 0, which the caller treats as no key.
int CShortcutManager::StandardKeyFromName(const QString& name) {
    int value = 1;
    for (const char* key : kStandardKeys) {
        if (name == QLatin1String(key)) return value;
        ++value;
    }
    return 0;
}

int CShortcutManager::QtKeyFromName(const QString& name) {
    for (const auto& k : kQtKeys)
        if (name == QLatin1String(k.name)) return k.code;
    return 0;
}

QKeySequence CShortcutManager::GetKeySequence(const QString& name, int kind) {
    QKeySequence result;
    if (m_sCategory.isEmpty()) return result;
    // QSettings reads the part before the slash as the INI section, so category Main and command
    // Zoom look up the key Zoom in [Main].
    const QString key = QStringLiteral("%1/%2").arg(m_sCategory, name);
    if (!m_pSettings->settings().contains(key)) return result;
    QString value = m_pSettings->settings().value(key).toString();
    if (value.isEmpty()) return result;

    static const QString standardPrefix = QStringLiteral("QKeySequence::");
    static const QString qtPrefix = QStringLiteral("Qt::");
    // Three spellings are told apart by a case-sensitive prefix. "QKeySequence::Copy" becomes
    // "Copy", number 9, and takes the platform's first binding for it; kind plays no part in this
    // branch.
    if (value.startsWith(standardPrefix, Qt::CaseSensitive)) {
        const int standard = StandardKeyFromName(value.mid(standardPrefix.size()));
        if (standard != 0) {
            const QList<QKeySequence> bindings =
                QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(standard));
            if (!bindings.isEmpty()) result = bindings.first();
        }
    } else if (value.startsWith(qtPrefix, Qt::CaseSensitive)) {
        int code = QtKeyFromName(value.mid(qtPrefix.size()));
        if (kind == 1) code += Qt::SHIFT;
        else if (kind == 2) code += Qt::CTRL;
        if (code != 0) result = QKeySequence(code);
    } else {
        // A modifier alone converts to its text with a trailing plus, so for kind 1 the value "F5"
        // becomes "Shift+F5" before it is parsed.
        if (kind == 1)
            value = QStringLiteral("%1%2").arg(QKeySequence(Qt::SHIFT).toString(QKeySequence::PortableText), value);
        else if (kind == 2)
            value = QStringLiteral("%1%2").arg(QKeySequence(Qt::CTRL).toString(QKeySequence::PortableText), value);
        result = QKeySequence(value, QKeySequence::PortableText);
    }
    RecordShortcut(name, result);
    return result;
}

QShortcut* CShortcutManager::CreateShortcut(QWidget* parent, const QString& name, int kind) {
    const QKeySequence sequence = GetKeySequence(name, kind);
    if (sequence.isEmpty()) return nullptr;
    auto* shortcut = new QShortcut(sequence, parent);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

int CShortcutManager::GetShortcutCount(const QString& category, const QString& name) const {
    const SShortcutEntry* entry = FindEntry(FindCategory(category), name);
    return entry ? int(entry->sequences.size()) : 0;
}

QKeySequence CShortcutManager::GetRecordedKeySequence(const QString& category, const QString& name, int index) const {
    const SShortcutEntry* entry = FindEntry(FindCategory(category), name);
    if (!entry || index < 0 || index >= int(entry->sequences.size())) return {};
    return entry->sequences[size_t(index)];
}

// Keeps each sequence once per command, in order of first use, so repeated lookups do not raise
// the count. Categories and entries are created on first need and held by unique_ptr, so raw
// pointers to them stay valid when the vectors grow.
void CShortcutManager::RecordShortcut(const QString& name, const QKeySequence& sequence) {
    if (m_sCategory.isEmpty() || name.isEmpty() || sequence.isEmpty()) return;
    SShortcutCategory* category = FindCategory(m_sCategory);
    if (!category) {
        m_Categories.push_back(std::make_unique<SShortcutCategory>());
        category = m_Categories.back().get();
        category->name = m_sCategory;
    }
    SShortcutEntry* entry = FindEntry(category, name);
    if (!entry) {
        category->entries.push_back(std::make_unique<SShortcutEntry>());
        entry = category->entries.back().get();
        entry->name = name;
    }
    for (const QKeySequence& s : entry->sequences)
        if (s == sequence) return;
    entry->sequences.push_back(sequence);
}

SShortcutCategory* CShortcutManager::FindCategory(const QString& name) const {
    for (const auto& c : m_Categories)
        if (c->name == name) return c.get();
    return nullptr;
}

// Accepts a null category, so callers can pass on the result of FindCategory without a check.
SShortcutEntry* CShortcutManager::FindEntry(const SShortcutCategory* category, const QString& name) {
    if (!category) return nullptr;
    for (const auto& e : category->entries)
        if (e->name == name) return e.get();
    return nullptr;
}

void CShortcutManager::Clear() { m_Categories.clear(); }
