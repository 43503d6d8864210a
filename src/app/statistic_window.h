// The window that shows the usage statistics as a report.
#pragma once

#include "gui/window_bases.h"

class HDRStatistic;
class QPushButton;
class QTextBrowser;

class HDRStatisticWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // statistic: the counters to show; null takes the program's object.
    explicit HDRStatisticWindow(QWidget* parent = nullptr, HDRStatistic* statistic = nullptr);
    ~HDRStatisticWindow() override;

    QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;

public slots:
    void exitClicked();
    void done(int result) override;

protected:
    // Rebuilds the report from the current counters each time it shows.
    void showEvent(QShowEvent* event) override;

private:
    HDRStatistic* m_pStatistic = nullptr;
};
