/*
 * Puts modal questions either to the user or to a queue of prepared answers, behind one interface.
 * Callers reach the current service through Dialogs(). The base class builds the message boxes and
 * hands them to the virtual RunMessageBox(), so both services share the construction and differ in
 * how a box gets its answer. The production file choosers all go through runFileDialog(). The
 * answering service turns a call into a request, passes it to take() and converts the answer to
 * the caller's result type without calling exec().
 */
#include "gui/dialog_service.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

#include "gui/window_bases.h"

namespace GUI {
namespace {
CDialogService g_production;
// The pointer is not cleared when the service dies: its owner has to call
// SetDialogService(nullptr) before destroying it, or Dialogs() returns a dangling reference.
IDialogService* g_service = nullptr;

// A file dialog of the widget library, at a size where its columns (type,
// date) and the places list read in full; at its own default size they are
// cut to "Ver…nis" and "15 Dec…".
QString runFileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                      QString* selectedFilter, QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                      QStringList* all = nullptr) {
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    if (fileMode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
    // Has to follow the constructor, which sets the filter list, because it picks one of those
    // entries.
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    QSize size(960, 600);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // Nine tenths of the free desktop is the limit: 1000 x 600 leaves 900 x 540, so both sides
        // shrink, while 1920 x 1080 leaves 1728 x 972 and 960 x 600 stands. Without a screen the
        // start size is kept.
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        size = size.boundedTo(room);
    }
    // The dialog's minimum size wins over the screen limit. The variable itself keeps the limited
    // size, from which the splitter below takes its widths: 960 gives 200 and 760.
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
    // The detail columns at widths their texts need; the name takes the rest.
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        // The code below addresses sections 0 to 3, so a view with fewer columns is left alone.
        if (header->count() < 4) continue;
        // While the last section stretches, the header chooses its width itself, and a width set
        // for it would not hold.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        const int widths[4] = {0, 90, 130, 170};
        // Starts at 1 because column 0 stretches; widths[0] is never read. The larger of table
        // width and title width plus 30 wins: a 70 pixel title gives column 1 100 instead of 90,
        // but leaves column 3 at 170.
        for (int column = 1; column < 4; ++column) {
            const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
            const int needed = header->fontMetrics().horizontalAdvance(title) + 30;
            header->resizeSection(column, std::max(widths[column], needed));
        }
    }
    // The places list wide enough for a home folder's name.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")); splitter && splitter->count() == 2)
        splitter->setSizes({200, std::max(1, size.width() - 200)});
    // Cancelling returns before anything is written back, so *selectedFilter and *all stay as the
    // caller passed them.
    if (dialog.exec() != QDialog::Accepted) return QString();
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    const QStringList files = dialog.selectedFiles();
    if (all) *all = files;
    // value(0) gives an empty string for an empty list, where an index access would be invalid.
    return files.value(0);
}

// Only blanks at the end go: "Name:   " becomes "Name:", and inner blanks stay.
QString stripWidening(const QString& label) {
    QString s = label;
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}
}  // namespace

IDialogService& Dialogs() { return g_service ? *g_service : g_production; }
void SetDialogService(IDialogService* service) { g_service = service; }

bool IDialogService::Question(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
                              const QString& noText, bool yesDefault, QMessageBox::Icon icon) {
    // The box is built even when the answer comes from a queue, which lets the answering service
    // read title, text and button labels from it.
    HDRMessageBox box(parent, icon, title, text, yesText, noText);
    if (yesDefault) box.setYesDefault();
    return RunMessageBox(box);
}

void IDialogService::Notice(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                            QMessageBox::Icon icon) {
    // The empty yes text makes this a notice, with okText on the no button. The result carries no
    // choice and is dropped.
    HDRMessageBox box(parent, icon, title, text, QString(), okText);
    RunMessageBox(box);
}

// ---- production ----

bool CDialogService::RunMessageBox(HDRMessageBox& box) {
    box.exec();
    return box.isYesClicked();
}

std::optional<QString> CDialogService::TextPrompt(QWidget* parent, const QString& title, const QString& label,
                                                  const QString& value, const QString& okText,
                                                  const QString& cancelText) {
    HDRInputDialog dialog(parent, title, label, value, okText, cancelText);
    // Cancelling gives no value, while accepting an empty line gives an empty string; callers can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString CDialogService::OpenFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter) {
    return runFileDialog(parent, caption, dir, filter, selectedFilter, QFileDialog::AcceptOpen,
                         QFileDialog::ExistingFile);
}

QStringList CDialogService::OpenFiles(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter) {
    QStringList files;
    // The returned first path is ignored. The whole selection arrives through the list, which
    // stays empty on cancel.
    runFileDialog(parent, caption, dir, filter, selectedFilter, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles,
                  &files);
    return files;
}

QString CDialogService::SaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter) {
    // AnyFile lets the user name a file that does not exist yet, which ExistingFile would refuse.
    return runFileDialog(parent, caption, dir, filter, selectedFilter, QFileDialog::AcceptSave,
                         QFileDialog::AnyFile);
}

QString CDialogService::ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) {
    return runFileDialog(parent, caption, dir, QString(), nullptr, QFileDialog::AcceptOpen, QFileDialog::Directory);
}

bool CDialogService::Print(QPrinter* printer, QWidget* parent, const QString& title) {
    if (!printer) return false;
    // The dialog stores the user's choices in *printer; the printing itself is left to the caller.
    QPrintDialog dialog(printer, parent);
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

// Unlike the other virtual calls this one has a body, so a new service that must not block has to
// override it.
int IDialogService::RunDialog(QDialog& dialog) { return dialog.exec(); }

// ---- answering ----

void CAnsweringDialogService::Clear() {
    m_answers.clear();
    m_requests.clear();
    m_mismatches = 0;
}

std::optional<CAnsweringDialogService::SAnswer> CAnsweringDialogService::take(const SDialogRequest& request) {
    // Recorded before the queue is checked, so a request without a matching answer is listed too.
    m_requests.append(request);
    // A front answer of another kind stays queued. With a text answer followed by a yes, a message
    // box fails and the text still waits for the next prompt.
    if (m_answers.empty() || m_answers.front().kind != request.kind) {
        ++m_mismatches;
        std::printf("CAnsweringDialogService -> no answer queued for \"%s\"\n", qPrintable(request.title));
        std::fflush(stdout);
        return std::nullopt;
    }
    // Copied first, since pop_front() destroys the element.
    SAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool CAnsweringDialogService::RunMessageBox(HDRMessageBox& box) {
    SDialogRequest r;
    r.kind = EDialogKind::eMessageBox;
    r.title = box.windowTitle();
    r.text = box.text();
    r.yesText = box.yesButton() ? box.yesButton()->text() : QString();
    r.noText = box.noButton() ? box.noButton()->text() : QString();
    r.objectName = box.objectName();
    // A notice uses up a message box answer as well, so a test has to queue one for it; yes or no
    // makes no difference there.
    const auto a = take(r);
    // A notice has no yes button: it can only be acknowledged.
    return a && a->positive && box.yesButton();
}

std::optional<QString> CAnsweringDialogService::TextPrompt(QWidget*, const QString& title, const QString& label,
                                                           const QString& value, const QString& okText,
                                                           const QString& cancelText) {
    // The braces fill SDialogRequest by position. Most of its fields are strings, so reordering
    // the struct would shift values without a compile error.
    const auto a = take({EDialogKind::eTextPrompt, title, stripWidening(label), okText, cancelText, value, {}, {}, {}});
    if (!a || !a->positive) return std::nullopt;
    return a->text;
}

QString CAnsweringDialogService::OpenFile(QWidget*, const QString& caption, const QString& dir,
                                          const QString& filter, QString* selectedFilter) {
    // The preselected filter is copied into the request before the answer may replace it.
    const auto a = take({EDialogKind::eOpenFile, caption, {}, {}, {}, dir, filter,
                         selectedFilter ? *selectedFilter : QString(), {}});
    if (a && selectedFilter && !a->filterChoice.isEmpty()) *selectedFilter = a->filterChoice;
    // The positive flag need not be tested: it is false exactly when the queued path is empty,
    // which already means cancelled.
    return a ? a->text : QString();
}

QStringList CAnsweringDialogService::OpenFiles(QWidget*, const QString& caption, const QString& dir,
                                               const QString& filter, QString* selectedFilter) {
    const auto a = take({EDialogKind::eOpenFiles, caption, {}, {}, {}, dir, filter,
                         selectedFilter ? *selectedFilter : QString(), {}});
    if (a && selectedFilter && !a->filterChoice.isEmpty()) *selectedFilter = a->filterChoice;
    // Several paths travel in the answer's list; its text stays empty for this kind.
    return a ? a->list : QStringList();
}

QString CAnsweringDialogService::SaveFile(QWidget*, const QString& caption, const QString& dir,
                                          const QString& filter, QString* selectedFilter) {
    // Saving has its own kind, so a path queued for opening cannot answer it.
    const auto a = take({EDialogKind::eSaveFile, caption, {}, {}, {}, dir, filter,
                         selectedFilter ? *selectedFilter : QString(), {}});
    if (a && selectedFilter && !a->filterChoice.isEmpty()) *selectedFilter = a->filterChoice;
    return a ? a->text : QString();
}

QString CAnsweringDialogService::ChooseFolder(QWidget*, const QString& caption, const QString& dir) {
    const auto a = take({EDialogKind::eChooseFolder, caption, {}, {}, {}, dir, {}, {}, {}});
    return a ? a->text : QString();
}

bool CAnsweringDialogService::Print(QPrinter* printer, QWidget*, const QString& title) {
    // Taken before the printer is tested, so a null printer still uses up its answer and then
    // returns false.
    const auto a = take({EDialogKind::ePrint, title, {}, {}, {}, {}, {}, {}, {}});
    return printer && a && a->positive;
}

int CAnsweringDialogService::RunDialog(QDialog& dialog) {
    SDialogRequest r;
    r.kind = EDialogKind::eDialog;
    r.title = dialog.windowTitle();
    r.objectName = dialog.objectName();
    const auto a = take(r);
    // Without an answer the window counts as closed without a choice.
    if (a && a->act) a->act(dialog);
    // A fresh dialog's result() is 0, the same as Rejected, until the action ends it with
    // accept(), reject() or done(). An action that only sets values therefore reads as a
    // rejection.
    return a ? dialog.result() : int(QDialog::Rejected);
}

}  // namespace GUI
