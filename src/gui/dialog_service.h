// The one way the program asks the user a modal question: yes/no and notice
// boxes, the text prompt, the file and folder choosers and the print dialog.
// The production service runs the real dialogs with exec(); tests install an
// answering service that takes its answers from a queue and records what was
// asked, so nothing blocks.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;
class HDRMessageBox;

namespace GUI {

class IDialogService {
public:
    virtual ~IDialogService() = default;

    // A prepared box (the caller may have restyled it); true when yes closed it.
    virtual bool RunMessageBox(HDRMessageBox& box) = 0;
    // A yes/no question; true when yes was clicked. Escape and the close box
    // answer no.
    bool Question(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
                  const QString& noText, bool yesDefault = false,
                  QMessageBox::Icon icon = QMessageBox::Question);
    // A notice with a single acknowledging button.
    void Notice(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                QMessageBox::Icon icon = QMessageBox::Information);
    // The one-line text prompt; no value when it was cancelled.
    virtual std::optional<QString> TextPrompt(QWidget* parent, const QString& title, const QString& label,
                                              const QString& value, const QString& okText,
                                              const QString& cancelText) = 0;
    // File choosers: an empty result (or list) means cancelled. The filter
    // uses the form "Images (*.png *.jpg);;All files (*)".
    virtual QString OpenFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter = nullptr) = 0;
    virtual QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QString SaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter = nullptr) = 0;
    virtual QString ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // The print dialog for the printer; true when the user chose to print.
    virtual bool Print(QPrinter* printer, QWidget* parent, const QString& title) = 0;
    // One of the program's own modal windows, whose buttons decide; returns
    // the dialog's result. The production service runs exec().
    virtual int RunDialog(QDialog& dialog);
};

// Runs the real dialogs.
class CDialogService : public IDialogService {
public:
    bool RunMessageBox(HDRMessageBox& box) override;
    std::optional<QString> TextPrompt(QWidget* parent, const QString& title, const QString& label,
                                      const QString& value, const QString& okText,
                                      const QString& cancelText) override;
    QString OpenFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter) override;
    QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                          QString* selectedFilter) override;
    QString SaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter) override;
    QString ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
    bool Print(QPrinter* printer, QWidget* parent, const QString& title) override;
};

// What an answering service was asked.
enum class EDialogKind { eMessageBox, eTextPrompt, eOpenFile, eOpenFiles, eSaveFile, eChooseFolder, ePrint, eDialog };

struct SDialogRequest {
    EDialogKind kind = EDialogKind::eMessageBox;
    QString title;    // window title or caption
    QString text;     // box text or prompt label (without the widening blanks)
    QString yesText;  // message box: yes button (empty for a notice)
    QString noText;   // message box: no button
    QString value;    // prompt: start value; file dialogs: start folder
    QString filter;   // file dialogs
    QString selectedFilter;  // file dialogs: the entry preselected
    QString objectName;  // own modal windows: the window's object name
};

// Answers from a queue, in order; records every request. A request whose
// next answer is missing or of another kind gets the negative answer (no,
// cancelled, nothing chosen) and is counted in Mismatches().
class CAnsweringDialogService : public IDialogService {
public:
    void AnswerYes() { push({EDialogKind::eMessageBox, true, {}, {}, {}, {}}); }
    void AnswerNo() { push({EDialogKind::eMessageBox, false, {}, {}, {}, {}}); }
    void AnswerText(const QString& text) { push({EDialogKind::eTextPrompt, true, text, {}, {}, {}}); }
    void AnswerCancelPrompt() { push({EDialogKind::eTextPrompt, false, {}, {}, {}, {}}); }
    // The file choosers may also end on another filter entry (empty: the
    // preselected one stays).
    void AnswerOpenFile(const QString& path, const QString& filterChoice = QString()) {
        push({EDialogKind::eOpenFile, !path.isEmpty(), path, {}, {}, filterChoice});
    }
    void AnswerOpenFiles(const QStringList& paths, const QString& filterChoice = QString()) {
        push({EDialogKind::eOpenFiles, !paths.isEmpty(), {}, paths, {}, filterChoice});
    }
    void AnswerSaveFile(const QString& path, const QString& filterChoice = QString()) {
        push({EDialogKind::eSaveFile, !path.isEmpty(), path, {}, {}, filterChoice});
    }
    void AnswerFolder(const QString& path) { push({EDialogKind::eChooseFolder, !path.isEmpty(), path, {}, {}, {}}); }
    void AnswerPrint(bool print) { push({EDialogKind::ePrint, print, {}, {}, {}, {}}); }
    // An own modal window: the action works the open window as a user would
    // (sets values, clicks its buttons); the window's result is returned.
    void AnswerDialog(std::function<void(QDialog&)> act) { push({EDialogKind::eDialog, true, {}, {}, std::move(act), {}}); }

    const QList<SDialogRequest>& Requests() const { return m_requests; }
    int Pending() const { return int(m_answers.size()); }
    int Mismatches() const { return m_mismatches; }
    void Clear();

    bool RunMessageBox(HDRMessageBox& box) override;
    std::optional<QString> TextPrompt(QWidget* parent, const QString& title, const QString& label,
                                      const QString& value, const QString& okText,
                                      const QString& cancelText) override;
    QString OpenFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter) override;
    QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                          QString* selectedFilter) override;
    QString SaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter) override;
    QString ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
    bool Print(QPrinter* printer, QWidget* parent, const QString& title) override;
    int RunDialog(QDialog& dialog) override;

private:
    struct SAnswer {
        EDialogKind kind;
        bool positive;
        QString text;
        QStringList list;
        std::function<void(QDialog&)> act;
        QString filterChoice;
    };
    void push(const SAnswer& a) { m_answers.push_back(a); }
    // Records the request and takes the next answer when it is of the kind.
    std::optional<SAnswer> take(const SDialogRequest& request);

    std::deque<SAnswer> m_answers;
    QList<SDialogRequest> m_requests;
    int m_mismatches = 0;
};

// The installed service; null restores the production service. Not owned.
IDialogService& Dialogs();
void SetDialogService(IDialogService* service);

}  // namespace GUI
