// Nobody answers a modal question in a benchmark run: a dialog that would
// open ends the program with its text and exit status 3, so the run fails at
// once and says why instead of waiting forever for a click.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "gui/dialog_service.h"
#include "gui/window_bases.h"

namespace bench {

class CNoDialogs final : public GUI::IDialogService {
public:
    CNoDialogs() { GUI::SetDialogService(this); }
    ~CNoDialogs() override { GUI::SetDialogService(nullptr); }
    CNoDialogs(const CNoDialogs&) = delete;
    CNoDialogs& operator=(const CNoDialogs&) = delete;

    bool RunMessageBox(HDRMessageBox& box) override { fail(box.windowTitle() + QStringLiteral(": ") + box.text()); }
    std::optional<QString> TextPrompt(QWidget*, const QString& title, const QString& label, const QString&,
                                      const QString&, const QString&) override {
        fail(title + QStringLiteral(": ") + label);
    }
    QString OpenFile(QWidget*, const QString& caption, const QString&, const QString&, QString*) override {
        fail(caption);
    }
    QStringList OpenFiles(QWidget*, const QString& caption, const QString&, const QString&, QString*) override {
        fail(caption);
    }
    QString SaveFile(QWidget*, const QString& caption, const QString&, const QString&, QString*) override {
        fail(caption);
    }
    QString ChooseFolder(QWidget*, const QString& caption, const QString&) override { fail(caption); }
    bool Print(QPrinter*, QWidget*, const QString& title) override { fail(title); }
    int RunDialog(QDialog& dialog) override { fail(dialog.windowTitle() + QStringLiteral(" (") + dialog.objectName() + QLatin1Char(')')); }

private:
    [[noreturn]] static void fail(const QString& what) {
        std::fprintf(stderr, "benchmark stopped: a modal dialog would wait for an answer: %s\n",
                     what.toLocal8Bit().constData());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(3);
    }
};

}  // namespace bench
