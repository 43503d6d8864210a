// The history browser: a modal dialog that shows the valid entries of the
// result history, image entries or project entries, limited to a number of
// days back, as a cover flow of thumbnails that slide toward a target
// position. The entry under the mouse is lit with its details; a double
// click chooses it and closes the dialog. The main window runs it and reads
// the chosen entry afterwards. GUI thread only.
#pragma once

#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <vector>

#include "gui/window_bases.h"

class QPushButton;
class QTimer;
class CShortcutManager;

namespace GUI {
class CComboBox;
}

// What the browser needs of the program: the entry lists and clearing of
// the history, the options' "always ask" switch and today's date.
class IHistoryViewHost {
public:
    virtual ~IHistoryViewHost() = default;
    // Both lists of valid entry files, oldest first.
    virtual void CreateHistoryLists(QStringList* projects, QStringList* images) = 0;
    virtual void ClearHistoryFolder() = 0;
    virtual bool AskSafetyQuestions() const = 0;
    virtual QDate Today() const { return QDate::currentDate(); }
};

// The area that holds the drawn frame; it turns the mouse into the
// browser's drag, press, double-click and wheel signals.
class historyviewQScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit historyviewQScrollArea(QWidget* parent = nullptr);
    // The mouse position last seen inside the area (area coordinates).
    QPoint currentPosition() const { return QPoint(m_iCurrentX, m_iCurrentY); }

signals:
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_iCurrentX = 0, m_iCurrentY = 0;
    int m_iLastX = 0, m_iLastY = 0;
    bool m_bDragging = false;
};

// Shows the frame stretched over the whole label and keeps how long the
// last frame took to draw.
class historyviewQLabel : public QLabel {
    Q_OBJECT
public:
    explicit historyviewQLabel(QWidget* parent = nullptr);
    float m_fRenderMs = 1000.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRHistoryView : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr int kCacheSlots = 500;

    // host: not owned, must outlive the view.
    HDRHistoryView(QWidget* parent, IHistoryViewHost* host);
    ~HDRHistoryView() override;

    // The entry file chosen by the last run; empty when none was chosen.
    QString getSelectedPath() const { return m_strSelectedPath; }
    // The next filtering starts the list of that kind at its newest entry.
    void ResetPosition(bool project);
    // The browser's keys from the manager's "HistoryViewer" category; a null
    // manager does nothing.
    void CreateShortcuts(CShortcutManager* manager);

    // Another drawing area than the screen's (the benchmark's fixed view).
    void SetViewSize(int width, int height);
    // The state each show starts from: lists rebuilt, filter applied.
    void InitView();
    // The title shown for an entry: its project path, or its first image
    // with the number of the others, "(+2)".
    static QString EntryTitle(const QString& entryPath);

    // ---- state, for the main window and tests ----
    int viewWidth() const { return m_iViewWidth; }
    int viewHeight() const { return m_iViewHeight; }
    bool showsProjects() const;
    const QStringList& currentList() const;
    float shownPosition() const;
    float targetPosition() const;
    void setShownPosition(float position);
    QString hoveredPath() const { return m_strHoveredPath; }
    float frameInterval() const { return m_fFrameInterval; }
    void setFrameInterval(float ms) { m_fFrameInterval = ms; }
    QTimer* refreshTimer() const { return m_pTimer; }
    const QImage& frame() const { return m_Frame; }
    QPushButton* imageButton() const { return m_pImageButton; }
    QPushButton* projectButton() const { return m_pProjectButton; }
    QPushButton* automaticButton() const { return m_pAutoButton; }
    QPushButton* clearButton() const { return m_pClearButton; }
    QPushButton* exitButton() const { return m_pExitButton; }
    GUI::CComboBox* daysBackComboBox() const { return m_pDaysBackComboBox; }
    historyviewQScrollArea* scrollArea() const { return m_pScrollArea; }
    historyviewQLabel* label() const { return m_pLabel; }

public slots:
    void calcView();
    void imageButtonClicked();
    void projectButtonClicked();
    void daysBackIndexChanged();
    void clearClicked();
    void exitClicked();
    void previousPage();
    void nextPage();
    void toStart();
    void toEnd();
    void toPrev();
    void toNext();
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct SCacheSlot {
        QString path;
        QImage image;
    };

    void FilterLists(long long daysBack);
    int GetThumbnail(const QString& path);
    int FindThumbnail(const QString& path) const;
    void ClearThumbnailCache();
    float& shownRef();
    float& targetRef();
    float lastIndex() const;
    void clampTargets();
    void setAutomatic(bool on);
    void drawDetails(QPainter& painter, const QString& path, int index, int count);

    IHistoryViewHost* m_pHost = nullptr;
    QStringList m_AllImages, m_AllProjects, m_ShownImages, m_ShownProjects;
    std::vector<SCacheSlot> m_Cache;
    int m_iCacheNext = 0;
    QString m_strHoveredPath, m_strSelectedPath, m_strLastTitle;
    float m_fShownImage = -1.0f, m_fShownProject = -1.0f;
    float m_fLastImage = -1.0f, m_fLastProject = -1.0f;
    float m_fTargetImage = 0.0f, m_fTargetProject = 0.0f;
    float m_fPlayPhase = 0.0f;
    float m_fTextFade = 0.0f;
    float m_fFrameInterval = 1.0f;
    int m_iViewWidth = 0, m_iViewHeight = 0;
    int m_iSliderLeft = 2147483647, m_iSliderTop = 2147483647, m_iSliderRight = 0, m_iSliderBottom = 0;
    QTimer* m_pTimer = nullptr;
    // The frame drawn into, kept between frames (allocated once).
    QImage m_Frame;

    QPushButton *m_pImageButton = nullptr, *m_pProjectButton = nullptr, *m_pAutoButton = nullptr,
                *m_pClearButton = nullptr, *m_pExitButton = nullptr;
    GUI::CComboBox* m_pDaysBackComboBox = nullptr;
    historyviewQScrollArea* m_pScrollArea = nullptr;
    historyviewQLabel* m_pLabel = nullptr;
};
